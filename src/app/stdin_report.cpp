#include "app/stdin_report.h"

#include <unistd.h>

#include <cstring>

#include "platform/ansi_text.h"
#include "platform/errno_text.h"
#include "platform/folders.h"
#include "platform/temp_file.h"

namespace folio::app {

StdinReport::StdinReport() {
  const std::string folder = platform::tempFolder();
  auto copied = platform::copyIntoExclusiveFile(STDIN_FILENO, folder, "folioprn-stdin", ".txt");
  if (!copied.created)
    error_ = "no se pudo crear el archivo temporal del informe en " + folder + ": " +
             platform::errnoText(copied.error);
  else if (copied.path.empty())
    error_ = "no se pudo leer el informe de la entrada estándar: "_ansi +
             std::string(platform::errnoText(copied.error));
  path_ = copied.path;
}

StdinReport::~StdinReport() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace folio::app
