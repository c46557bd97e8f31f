/*
 * Turns a printer's name and value pairs into a PrinterSetup, or into a Spanish message for the
 * first value that does not hold. setupFrom checks width, options and destination in turn, and
 * last whether the output chosen in the options suits the destination, since that needs both. The
 * refusal helpers return nothing when the value is acceptable and the reason when it is not. No
 * state is kept between calls.
 */
#include "printer_app/setup.h"

#include <algorithm>
#include <charconv>

#include "platform/ascii.h"

namespace folio::printer_app {
namespace {

// A missing name and an empty value look the same to the caller; of duplicates the first counts.
std::string valueOf(const std::vector<std::pair<std::string, std::string>>& values,
                    std::string_view name) {
  for (const auto& [key, value] : values)
    if (key == name) return value;
  return "";
}

// Plain ASCII ranges, so the answer does not depend on the locale. Spaces, slashes and accented
// letters are out.
bool nameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

// Options that make no sense for a job nobody watches: the spooler would never end, a dialog
// or preview has no screen to show on, and /EMAIL would read the settings files of whatever
// folder the program runs in (a mail printer mails with its own: the mail destination).
constexpr std::array<std::string_view, 5> kRefusedOptions = {"/SPOOL", "/SEL", "/PRE", "/DEL",
                                                             "/EMAIL"};
// The outputs (the letter after /LOOK) that write a document file.
constexpr std::string_view kDocumentOutputs = "456789B";
// Those a CUPS queue takes: the desktop printers and raw printing.
constexpr std::string_view kQueueOutputs = "2A";

// The letters after every /LOOK of the option string; empty: the default printer output.
std::string outputsOf(const std::string& upperOptions) {
  // Expects upper-case text. The letter sits five places after the slash: "/LOOK2 /LOOK4" gives
  // "24". A /LOOK at the very end has no letter and adds nothing.
  std::string letters;
  for (size_t at = upperOptions.find("/LOOK"); at != std::string::npos;
       at = upperOptions.find("/LOOK", at + 1))
    if (at + 5 < upperOptions.size()) letters += upperOptions[at + 5];
  return letters;
}

// The two rules are not symmetrical. A folder or mail needs at least one document output, so "24"
// passes; a queue allows nothing but its own outputs, so "24" is refused. With no /LOOK at all a
// queue is accepted and the others are not.
std::optional<std::string> outputRefusal(const std::string& options, Destination destination) {
  const std::string outputs = outputsOf(platform::upperAscii(options));
  const bool document = outputs.find_first_of(kDocumentOutputs) != std::string::npos;
  if (destination != Destination::Queue && !document)
    return "una carpeta o el correo necesitan una salida de documento (/LOOK4 a /LOOK9, /LOOKB)";
  if (destination == Destination::Queue &&
      (document || outputs.find_first_not_of(kQueueOutputs) != std::string::npos))
    return "una cola de CUPS necesita la salida de impresora, /LOOK2 o /LOOKA";
  return std::nullopt;
}

// Looks for the text anywhere and in either case, so a refused entry also catches longer options
// that begin with it: "/preview" is refused through "/PRE".
std::optional<std::string> optionsRefusal(std::string_view options) {
  const std::string text = platform::upperAscii(options);
  for (std::string_view refused : kRefusedOptions)
    if (text.find(refused) != std::string::npos)
      return "la opci\u00f3n " + std::string(refused) + " no sirve en una impresora de red";
  if (text.find("/IMP[") != std::string::npos)
    return "la impresora se elige con el destino (folioprn-queue), no con /IMP[]";
  return std::nullopt;
}

}  // namespace

// Checks the path component by component, by its text alone. An empty folder has one empty
// component, which passes and means the root.
std::optional<std::string> folderRefusal(std::string_view folder) {
  if (folder.starts_with('/')) return "la carpeta " + std::string(folder) + " no es relativa";
  size_t start = 0;
  // `<=` lets the empty folder through the loop once. For "a/b" the parts start at 0 and 2, and
  // start = 4 ends the loop.
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string_view::npos) end = folder.size();
    const std::string_view part = folder.substr(start, end - start);
    // A leading dot is refused altogether, which covers hidden names as well as "."  and ".."; a
    // dot further on, as in "v1.2", is fine.
    if (part == ".." || part == "." || part.starts_with('.'))
      return "la carpeta " + std::string(folder) + " sale de la carpeta de documentos";
    if (!std::all_of(part.begin(), part.end(), nameCharacter))
      return "la carpeta " + std::string(folder) +
             " tiene caracteres que no valen (letras, cifras, - _ . y /)";
    start = end + 1;
  }
  return std::nullopt;
}

std::variant<PrinterSetup, SetupError> setupFrom(
    const std::vector<std::pair<std::string, std::string>>& vendorDefaults) {
  PrinterSetup setup;
  // An empty width keeps the default of 80.
  const std::string width = valueOf(vendorDefaults, kWidth);
  if (!width.empty()) {
    // from_chars stops at the first character that is no digit and still reports success, so "80x"
    // is caught only by comparing `end` with the end of the text.
    auto [end, error] = std::from_chars(width.data(), width.data() + width.size(), setup.width);
    if (error != std::errc() || end != width.data() + width.size() ||
        std::find(kWidths.begin(), kWidths.end(), setup.width) == kWidths.end())
      return SetupError{"el ancho " + width + " no es 80, 96, 120, 140, 160 ni 180"};
  }
  setup.options = valueOf(vendorDefaults, kOptions);
  if (auto why = optionsRefusal(setup.options)) return SetupError{*why};

  const std::string destination = valueOf(vendorDefaults, kDestination);
  if (destination == "queue") {
    setup.destination = Destination::Queue;
    setup.queue = valueOf(vendorDefaults, kQueue);
    // all_of is true for an empty string, hence the separate test.
    if (setup.queue.empty() || !std::all_of(setup.queue.begin(), setup.queue.end(), nameCharacter))
      return SetupError{"la cola de CUPS \"" + setup.queue + "\" no es un nombre de cola"};
  } else if (destination.empty() || destination == "folder") {
    // Trailing slashes go before the check: "reports/" is kept as "reports", and a lone "/"
    // becomes empty, the root.
    setup.folder = valueOf(vendorDefaults, kFolder);
    while (setup.folder.ends_with('/')) setup.folder.pop_back();
    if (auto why = folderRefusal(setup.folder)) return SetupError{*why};
  } else if (destination == "mail") {
    // Takes no further value here; a folder or queue that is also set is ignored.
    setup.destination = Destination::Mail;
  } else {
    return SetupError{"el destino " + destination + " no es folder, queue ni mail"};
  }
  if (auto why = outputRefusal(setup.options, setup.destination)) return SetupError{*why};
  return setup;
}

}  // namespace folio::printer_app
