/*
 * Turns the queue's environment setting into the placement of output files and a process-wide
 * flag. applyQueueDocuments sets both, using the defaults when parsing fails; until it has run,
 * queueRun answers false and PARSENAME cuts names at their full stop.
 */
#include "engine/queue_documents.h"

#include <charconv>
#include <cstdlib>

#include "io/replacing_file_sink.h"
#include "platform/queue_setting.h"

namespace folio::engine {
namespace {

constexpr unsigned kMostMode = 0664;

bool& queueFlag() {
  static bool set = false;
  return set;
}

}  // namespace

std::optional<QueueDocuments> parseQueueDocuments(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view how = text.substr(0, blank);
  const std::string_view mode = text.substr(blank + 1);
  QueueDocuments documents;
  if (how != "unique" && how != "replace") return std::nullopt;
  documents.replace = how == "replace";
  // Read as octal up to the very end: "0640" gives 416, while "0640x" stops early and is refused.
  auto [end, error] = std::from_chars(mode.data(), mode.data() + mode.size(), documents.mode, 8);
  if (error != std::errc() || end != mode.data() + mode.size() || mode.empty()) return std::nullopt;
  // One bit outside 0664 refuses the whole setting: 0644 passes, 0755 fails on its execute bits.
  if ((documents.mode & ~kMostMode) != 0) return std::nullopt;
  return documents;
}

void applyQueueDocuments() {
  const char* text = std::getenv(platform::kQueueDocumentsVariable);
  if (!text) return;
  // A setting the program cannot read still means a queue: never replace, readable by the
  // owner and the group only.
  const QueueDocuments documents = parseQueueDocuments(text).value_or(QueueDocuments{});
  io::setPlacement({.unique = !documents.replace, .mode = documents.mode});
  queueFlag() = true;
}

bool queueRun() { return queueFlag(); }

}  // namespace folio::engine
