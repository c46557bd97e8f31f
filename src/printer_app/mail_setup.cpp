/*
 * Keeps a printer's mail settings in a text file of 23 lines, each a label, ":=" and a value. A
 * value is known by its line number alone: loadMail ignores the labels that saveMail writes.
 * saveMail checks the values, fills in a password left empty from the stored file, and rebuilds
 * every line. It then writes a temporary file, syncs it and renames it over the old one, so a
 * reader finds either the old settings or the new ones, whole.
 */
#include "printer_app/mail_setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/errno_text.h"
#include "platform/fd.h"

namespace folio::printer_app {
namespace {

constexpr const char* kFile = "MAILDAT1.TXT";
// The program reads at most this much of a value.
constexpr size_t kLongestValue = 80;
// Sizes the label table as well: a label too many does not compile, but one too few would leave a
// null pointer that saveMail turns into a string.
constexpr size_t kLines = 23;
constexpr const char* kNo = ".f.";
constexpr const char* kYes = ".t.";

// The lines of the settings file, by their number (1-based) in it.
enum Line : size_t {
  kServer = 1,
  kPort = 2,
  kFrom = 3,
  kTo = 4,
  kBody = 7,
  kSubject = 8,
  kUser = 10,
  // This line and the next two are written as "no" at every save and not read back.
  kReceipt = 14,
  kTrace = 15,
  kPopFirst = 16,
  kNoLogon = 17,
  kSecure = 20,
  kPassword = 21,
};

constexpr std::array<const char*, kLines> kLabels = {"Servidor SMTP",
                                                     "Puerto",
                                                     "De",
                                                     "Para",
                                                     "CC",
                                                     "CCO",
                                                     "Texto",
                                                     "Asunto",
                                                     "Adjuntos",
                                                     "Usuario",
                                                     "Clave POP",
                                                     "Servidor POP",
                                                     "Prioridad",
                                                     "Acuse de recibo",
                                                     "Registro",
                                                     "POP antes de SMTP",
                                                     "Sin identificarse",
                                                     "Espera (ms)",
                                                     "Responder a",
                                                     "Conexion segura",
                                                     "Clave SMTP",
                                                     "Juego de caracteres",
                                                     "Codificacion"};

// Returns 24 strings so that line numbers index them directly; element 0 stays unused. A missing
// or short file leaves the remaining values empty.
std::vector<std::string> readValues(const std::string& path) {
  std::vector<std::string> values(kLines + 1);
  std::ifstream in(path);
  std::string line;
  for (size_t n = 1; n <= kLines && std::getline(in, line); ++n) {
    // getline drops only the line feed; the carriage return saveMail writes would otherwise end up
    // in each value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first ":=" separates, so a value may contain another: "Asunto:=a:=b" gives "a:=b".
    const size_t at = line.find(":=");
    values[n] = at == std::string::npos ? "" : line.substr(at + 2);
  }
  return values;
}

// A line break inside a value would push all later lines down by one, and each would be read as a
// different setting. The length is counted in bytes: in UTF-8 an accented letter takes two of the
// 80.
Status checkValue(std::string_view name, const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos)
    return fail("el valor de " + std::string(name) + " no puede tener saltos de l\u00ednea");
  if (value.size() > kLongestValue)
    return fail("el valor de " + std::string(name) + " pasa de 80 caracteres");
  return {};
}

}  // namespace

std::string mailFolder(const std::string& stateFolder, int printerId) {
  return stateFolder + "/mail/printer-" + std::to_string(printerId);
}

MailSetup loadMail(const std::string& folder) {
  MailSetup setup;
  const auto values = readValues(folder + "/" + kFile);
  // An empty server stands for no settings at all: the defaults are returned, port 587 and secure,
  // whatever the other lines hold.
  if (values[kServer].empty()) return setup;
  setup.server = values[kServer];
  setup.port = std::atoi(values[kPort].c_str());
  // Only an explicit ".f." turns security off; an empty or missing line keeps it on.
  setup.secure = !values[kSecure].starts_with(kNo);
  setup.from = values[kFrom];
  setup.to = values[kTo];
  setup.subject = values[kSubject];
  setup.body = values[kBody];
  setup.user = values[kUser];
  setup.password = values[kPassword];
  return setup;
}

// Takes `setup` by value because an empty password is filled in below. All checks come before the
// disk is touched, so a refused value leaves the stored file as it was.
Status saveMail(const std::string& folder, MailSetup setup) {
  const std::array<std::pair<std::string_view, const std::string*>, 7> checked = {
      {{"servidor", &setup.server},
       {"de", &setup.from},
       {"para", &setup.to},
       {"asunto", &setup.subject},
       {"texto", &setup.body},
       {"usuario", &setup.user},
       {"clave", &setup.password}}};
  for (const auto& [name, value] : checked)
    if (auto ok = checkValue(name, *value); !ok) return ok;
  if (setup.port < 1 || setup.port > 65535) return fail("el puerto no es de 1 a 65535");
  // Has to happen before the rename, while the old file still holds the password.
  if (setup.password.empty() && !setup.user.empty()) setup.password = loadMail(folder).password;

  std::vector<std::string> values(kLines + 1);
  values[kServer] = setup.server;
  values[kPort] = std::to_string(setup.port);
  values[kFrom] = setup.from;
  values[kTo] = setup.to;
  values[kBody] = setup.body;
  values[kSubject] = setup.subject;
  values[kUser] = setup.user;
  values[kReceipt] = values[kTrace] = values[kPopFirst] = kNo;
  // Follows from the user name and is no setting of its own: no user, no logon.
  values[kNoLogon] = setup.user.empty() ? kYes : kNo;
  values[kSecure] = setup.secure ? kYes : kNo;
  // Without a user the password is dropped, so clearing the user name also erases the stored one.
  values[kPassword] = setup.user.empty() ? "" : setup.password;
  std::string text;
  for (size_t n = 1; n <= kLines; ++n)
    text += std::string(kLabels[n - 1]) + ":=" + values[n] + "\r\n";

  // mkdir makes one level at a time, so the parent goes first: for STATE/mail/printer-3 that is
  // STATE/mail, then the folder itself. EEXIST is the normal case after the first save.
  for (const std::string& made : {folder.substr(0, folder.rfind('/')), folder})
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return fail("no se puede crear " + made + ": " + platform::errnoTextUtf8(errno));
  // In the same folder as the final file, because rename replaces atomically only within one file
  // system. A leftover from an interrupted save is removed first, since O_EXCL would refuse it.
  const std::string temporary = folder + "/." + kFile + ".new";
  ::unlink(temporary.c_str());
  // O_EXCL and O_NOFOLLOW make sure the password goes into a file created here, not into one
  // already there or through a symbolic link.
  platform::Fd out(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (out.get() < 0)
    return fail("no se puede crear " + temporary + ": " + platform::errnoTextUtf8(errno));
  ::fchmod(out.get(), 0600);
  // The order matters: data reaches the disk before the name points to it, so a crash cannot leave
  // a half-written file under the final name. A short write counts as a failure.
  if (::write(out.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
      ::fsync(out.get()) != 0 || ::rename(temporary.c_str(), (folder + "/" + kFile).c_str()) != 0) {
    // Taken before unlink, which may change errno.
    const std::string why = platform::errnoTextUtf8(errno);
    ::unlink(temporary.c_str());
    return fail("no se pudo guardar el correo: " + why);
  }
  return {};
}

}  // namespace folio::printer_app
