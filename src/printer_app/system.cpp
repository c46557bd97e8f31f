/*
 * Builds the PAPPL system the main loop runs. makeSystem first checks what must exist, the jobs
 * folder and the admin group, and returns null with a line on stderr if either fails. It then
 * creates the system, sets authentication and listeners, and registers drivers, filters and texts.
 * The saved state is loaded after all that, because it brings back printers that depend on them.
 * Objects whose addresses are handed to PAPPL's callbacks are static, so they outlive the call.
 */
#include "printer_app/system.h"

#include <grp.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/errno_text.h"
#include "platform/version.h"
#include "printer_app/authorization.h"
#include "printer_app/documents.h"
#include "printer_app/driver.h"
#include "printer_app/job_run.h"
#include "printer_app/mail_page.h"
#include "printer_app/web_strings.h"

namespace folio::printer_app {
namespace {

constexpr const char* kName = "Folioprn";
// The formats a printer takes, all handled by the same job; the driver's own is octet-stream.
constexpr std::array<const char*, 3> kFormats = {"application/octet-stream", "text/plain",
                                                 "application/pdf"};

struct LogLevelName {
  std::string_view name;
  pappl_loglevel_t level;
};
constexpr std::array<LogLevelName, 5> kLogLevels = {{{"fatal", PAPPL_LOGLEVEL_FATAL},
                                                     {"error", PAPPL_LOGLEVEL_ERROR},
                                                     {"warn", PAPPL_LOGLEVEL_WARN},
                                                     {"info", PAPPL_LOGLEVEL_INFO},
                                                     {"debug", PAPPL_LOGLEVEL_DEBUG}}};

const char* option(const char* name, int count, cups_option_t* options) {
  return cupsGetOption(name, count, options);
}

// A missing or unknown name gives the warn level instead of an error. Case counts: "Debug" is
// unknown.
pappl_loglevel_t logLevel(const char* name) {
  for (const LogLevelName& known : kLogLevels)
    if (name && known.name == name) return known.level;
  return PAPPL_LOGLEVEL_WARN;
}

// A report has no magic bytes: whatever PAPPL does not recognise is the report's own bytes.
const char* reportType(const unsigned char*, size_t, void*) { return "application/octet-stream"; }

// `path` is the state string's buffer that makeSystem registers together with this callback.
bool saveState(pappl_system_t* system, void* path) {
  return papplSystemSaveState(system, static_cast<const char*>(path));
}

}  // namespace

pappl_system_t* makeSystem(int count, cups_option_t* options, void*) {
  // Static because PAPPL holds pointers into them after this function returns: `folder` goes to
  // addMailPage and driverCallback, `state` to saveState. They are set on the first call only.
  static std::string folder = stateFolder();
  static std::string jobs = folder + "/jobs";
  static std::string state = folder + "/folioprn-printer-app.state";
  // Creates only the last level, so the state folder itself has to exist by now. EEXIST is what
  // every later start finds.
  if (::mkdir(jobs.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "folioprn-printer-app: no se puede crear %s: %s\n", jobs.c_str(),
                 platform::errnoTextUtf8(errno).c_str());
    return nullptr;
  }
  // 0 leaves the port to PAPPL; atoi also gives 0 for text that is no number.
  int port = 0;
  if (const char* value = option("server-port", count, options)) port = std::atoi(value);
  // Without an admin group that exists nobody could change anything, or, as PAPPL takes it,
  // every user could.
  const char* group = option("admin-group", count, options);
  // The default has to pass the same existence check as a name given in the options.
  if (!group) group = "folioprn-admin";
  if (!::getgrnam(group)) {
    std::fprintf(stderr,
                 "folioprn-printer-app: no existe el grupo de administradores %s (groupadd %s, o "
                 "-o admin-group=...)\n",
                 group, group);
    return nullptr;
  }
  const char* service = option("auth-service", count, options);
  const char* pamFolder = option("auth-config-dir", count, options);
  // An empty service name counts as none and gives "login". The object is static since authorize
  // receives its address at each check.
  static Authorization authorization{service && *service ? service : "login",
                                     pamFolder ? pamFolder : ""};
  const pappl_soptions_t soptions = PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE |
                                    PAPPL_SOPTIONS_WEB_LOG | PAPPL_SOPTIONS_WEB_REMOTE |
                                    PAPPL_SOPTIONS_WEB_TLS;
  // No auth service is named here, because the callback set below does the authentication in place
  // of PAPPL's own. tls_only is false, so clients may also connect without encryption. Uploaded
  // job files are spooled in the jobs folder.
  pappl_system_t* system = papplSystemCreate(soptions, kName, port, "_print,_universal",
                                             jobs.c_str(), option("log-file", count, options),
                                             logLevel(option("log-level", count, options)),
                                             /*auth_service=*/nullptr, /*tls_only=*/false);
  if (!system) return nullptr;
  // Must be a group that exists, as checked above; PAPPL looks it up by name.
  papplSystemSetAdminGroup(system, group);
  papplSystemSetAuthCallback(system, "Basic", authorize, &authorization);
  papplSystemAddListeners(system, option("listen-hostname", count, options));
  if (const char* host = option("server-hostname", count, options))
    papplSystemSetHostName(system, host);
  papplSystemSetFooterHTML(system, "Folioprn " FOLIOPRN_VERSION);
  pappl_version_t version = {};
  std::snprintf(version.name, sizeof version.name, "Folioprn");
  std::snprintf(version.sversion, sizeof version.sversion, "%s", FOLIOPRN_VERSION);
  papplSystemSetVersions(system, 1, &version);

  // The scheme, the drivers and the filters have to be registered before papplSystemLoadState,
  // which creates the saved printers again with their device and driver.
  addDeviceScheme();
  // addMailPage runs for each printer as it is created, and `&folder` is the data pointer both
  // callbacks get; addMailPage casts it back to a std::string.
  papplSystemSetPrinterDrivers(system, driverCount(), drivers(), nullptr, addMailPage,
                               driverCallback, &folder);

  // Each format is registered as converting to the driver's own, octet-stream, so all three end in
  // printJob, which has to tell them apart itself.
  for (const char* format : kFormats)
    papplSystemAddMIMEFilter(system, format, "application/octet-stream", printJob, nullptr);
  papplSystemSetMIMECallback(system, reportType, nullptr);
  addWebStrings(system);

  // A first start finds no file and begins without printers. The save callback gets the same path,
  // so the next start loads what was saved last.
  papplSystemLoadState(system, state.c_str());
  papplSystemSetSaveCallback(system, saveState, state.data());
  return system;
}

}  // namespace folio::printer_app
