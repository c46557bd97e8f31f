#include "cups/device_uri.h"

#include <array>

#include "platform/ascii.h"

namespace folio::cups {
namespace {

constexpr std::string_view kScheme = "folioprn:";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX decoded; nullopt on a broken escape or a decoded control byte, which no option, width,
// folder or printer name holds.
std::optional<std::string> decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    out += c;
  }
  return out;
}

// A CUPS queue name, or a DOS port; "]" would end /IMP[] early and "[" start another.
bool printerNameAllowed(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '[' || c == ']' || c == '/' || c == ' ') return false;
  return true;
}

// A path whose last part is empty, "." or "..".
bool namesAFolder(std::string_view path) {
  const std::string_view last = path.substr(path.find_last_of('/') + 1);
  return last.empty() || last == "." || last == "..";
}

using Setter = std::optional<std::string> (*)(QueueSetup&, const std::string&);

struct Key {
  std::string_view name;
  Setter set;  // nullopt when taken, else what is wrong with the value
};

// Group and others never write, and nobody runs a document.
constexpr unsigned kMostMode = 0664;

std::optional<unsigned> octalMode(const std::string& value) {
  if (value.empty() || value.size() > 4) return std::nullopt;
  unsigned mode = 0;
  for (char c : value) {
    if (c < '0' || c > '7') return std::nullopt;
    mode = mode * 8 + static_cast<unsigned>(c - '0');
  }
  if ((mode & ~kMostMode) != 0) return std::nullopt;
  return mode;
}

const std::array<Key, 5> kKeys = {{
    {"width",
     [](QueueSetup& setup, const std::string& value) -> std::optional<std::string> {
       setup.width = value;
       return std::nullopt;
     }},
    {"name",
     [](QueueSetup& setup, const std::string& value) -> std::optional<std::string> {
       if (!value.starts_with('/'))
         return "name= debe ser una ruta absoluta (/srv/informes/{title}): " + value;
       // The program would add the extension to an empty name: a hidden ".pdf" in the folder.
       if (namesAFolder(value))
         return "name= nombra una carpeta, no un documento (/srv/informes/{title}): " + value;
       setup.documentName = value;
       return std::nullopt;
     }},
    {"printer",
     [](QueueSetup& setup, const std::string& value) -> std::optional<std::string> {
       if (!printerNameAllowed(value)) return "printer= no es un nombre de impresora: " + value;
       setup.options += "/IMP[" + value + "]";
       return std::nullopt;
     }},
    {"mode",
     [](QueueSetup& setup, const std::string& value) -> std::optional<std::string> {
       auto mode = octalMode(value);
       if (!mode) return "mode= es octal y no pasa de 0664 (0640, 0660, 0644): " + value;
       setup.mode = *mode;
       return std::nullopt;
     }},
    {"replace",
     [](QueueSetup& setup, const std::string& value) -> std::optional<std::string> {
       if (value != "yes" && value != "no") return "replace= es yes o no: " + value;
       setup.replace = value == "yes";
       return std::nullopt;
     }},
}};

std::optional<std::string> applyPair(QueueSetup& setup, std::string_view pair) {
  const size_t equals = pair.find('=');
  const std::string_view key = pair.substr(0, equals);
  const auto value = decoded(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
  for (const Key& known : kKeys) {
    if (known.name != key) continue;
    if (!value) return "valor mal escrito en " + std::string(pair);
    return known.set(setup, *value);
  }
  return "opci\u00f3n desconocida \u00ab" + std::string(key) +
         "\u00bb (se admiten width, name, printer, mode y replace)";
}

}  // namespace

std::variant<QueueSetup, UriError> parseDeviceUri(std::string_view uri) {
  if (!uri.starts_with(kScheme)) return UriError{"no es un URI folioprn: " + std::string(uri)};
  std::string_view rest = uri.substr(kScheme.size());
  // folioprn://LOOK8 is folioprn:/LOOK8 written with an empty host.
  if (rest.starts_with("//")) rest.remove_prefix(1);
  const size_t query = rest.find('?');
  QueueSetup setup;
  auto options = decoded(rest.substr(0, query));
  if (!options) return UriError{"opciones mal escritas en " + std::string(uri)};
  setup.options = *options;
  // A spooler never ends, and the job would never finish.
  if (platform::upperAscii(setup.options).find("/SPOOL") != std::string::npos)
    return UriError{"una cola no puede llevar /SPOOL: " + std::string(uri)};
  if (query != std::string_view::npos) {
    std::string_view pairs = rest.substr(query + 1);
    while (!pairs.empty()) {
      const size_t amp = pairs.find('&');
      if (auto wrong = applyPair(setup, pairs.substr(0, amp))) return UriError{*wrong};
      pairs = amp == std::string_view::npos ? "" : pairs.substr(amp + 1);
    }
  }
  return setup;
}

}  // namespace folio::cups
