/*
 * Gives the fuzz targets a shared Ui, a temporary folder and a way to print a report from raw
 * bytes. The first use of the folder also sets the environment, and both file helpers go through
 * it.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/ascii.h"
#include "report/imprime.h"

namespace folio::fuzz {

testing::RecordingUi& quietUi() {
  static testing::RecordingUi ui;
  // The Ui outlives each input, so its records are emptied here or they would pile up over a run.
  ui.boxes.clear();
  ui.lists.clear();
  return ui;
}

const std::string& scratchFolder() {
  static const std::string folder = [] {
    std::string name = "/tmp/folioprn-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp overwrites the X's in place, hence a writable copy with its own terminating NUL.
    std::vector<char> writable(name.begin(), name.end());
    writable.push_back('\0');
    if (!::mkdtemp(writable.data())) std::abort();
    std::string made = writable.data();
    ::setenv("XDG_DOCUMENTS_DIR", made.c_str(), 1);
    ::setenv("TMPDIR", made.c_str(), 1);
    ::setenv("FOLIOPRN_ROOT", made.c_str(), 1);
    ::setenv("FOLIOPRN_HEADLESS", "1", 1);
    return made;
  }();
  // Registered once the folder string exists, so at exit the handler runs before that string is
  // destroyed.
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return folder;
}

std::string scratchFile(std::string_view name, std::string_view bytes) {
  const std::string path = scratchFolder() + "/" + std::string(name);
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  return path;
}

void printReport(std::string_view options, std::string_view report, double charSize,
                 std::string_view document) {
  report::JobVariables job;
  job.CPREV = report::parseJobOptions(platform::upperAscii(std::string(options)));
  job.NOMBREDOC = scratchFolder() + "/" + std::string(document);
  report::IMPRIME(scratchFile("REPORT.TXT", report), charSize, job);
}

}  // namespace folio::fuzz
