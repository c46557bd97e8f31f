#include "platform/diagnostics.h"

#include <cstdio>
#include <string>

#include "platform/codepage.h"

namespace folio::platform {

void diagnostic(std::string_view cp1252Text) {
  std::string line = "folioprn: ";
  line += ansiToUtf8(cp1252Text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace folio::platform
