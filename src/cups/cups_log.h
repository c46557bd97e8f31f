#pragma once
// Lines for the scheduler: "LEVEL: text" on stderr, which cupsd puts in its error log and shows
// as the queue's state message. Always one line (no CR, LF or control byte of a job's title).
#include <string_view>

namespace folio::cups {

enum class LogLevel { Debug, Info, Warning, Error };

void log(LogLevel level, std::string_view utf8Text);

}  // namespace folio::cups
