#pragma once
// The printer application's system: its state folder (FOLIOPRN_STATE_DIR, /var/lib/folioprn),
// where PAPPL keeps the printers, their set-ups and the jobs' files; its listeners; PAM
// authentication with an admin group for the web interface's changes and the administrative
// operations (authorization.h); TLS, which is never turned off; the web interface's texts in
// English and Spanish.
#include <pappl/pappl.h>

namespace folio::printer_app {

// papplMainloop's system callback: the `server` sub-command's -o options (server-port,
// listen-hostname, log-file, log-level, auth-service, auth-config-dir, admin-group).
pappl_system_t* makeSystem(int optionCount, cups_option_t* options, void* data);

}  // namespace folio::printer_app
