/*
 * Prepares the environment and argument pointers for a child program and cuts its output, arriving
 * in arbitrary pieces, into a bounded list of lines.
 */
#include "platform/child_setup.h"

#include <utility>

extern char** environ;

namespace folio::platform {

std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    // The "=" stays in the name, so a setting PATH=x replaces PATH but not PATHS.
    const std::string_view name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string& setting : settings) replaced = replaced || setting.starts_with(name);
    if (!replaced) env.emplace_back(text);
  }
  env.insert(env.end(), settings.begin(), settings.end());
  return env;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

OutputLines::~OutputLines() {
  // Output that ended without a newline is still waiting here.
  if (!pending_.empty()) keep(std::move(pending_));
}

void OutputLines::add(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t end;
  // One piece may complete several lines; the unfinished rest waits for the next call.
  while ((end = pending_.find('\n')) != std::string::npos) {
    keep(pending_.substr(0, end));
    pending_.erase(0, end + 1);
  }
}

void OutputLines::keep(std::string line) {
  // Past the limit, later lines are dropped and the first ones stay.
  if (lines_.size() < kMostLines) lines_.push_back(std::move(line));
}

}  // namespace folio::platform
