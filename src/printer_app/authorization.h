#pragma once
// Who may do what. Anyone may print and follow the jobs: the PCs of an office send their
// reports without a login, and a printer is given no print group. Changing anything (the web
// interface's forms, adding, changing or deleting a printer, the system's settings, another user's
// job) needs a user of the admin group who logs on with the password PAM checks (HTTP Basic, over
// TLS unless from this machine). PAPPL's own auth-service setting would ask the same of every print
// job, so the check is this callback, with the PAM service named by auth-service.
#include <pappl/pappl.h>

#include <string>

namespace folio::printer_app {

struct Authorization {
  std::string pamService;  // "login" unless -o auth-service=... says otherwise
  std::string pamFolder;   // the service files' folder: empty for /etc/pam.d
};

http_status_t authorize(pappl_client_t* client, const char* group, gid_t groupId, void* data);

}  // namespace folio::printer_app
