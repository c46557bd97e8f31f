#pragma once
// The documents of a run that a print queue started (the CUPS backend). The queue's folder is
// shared by its readers and by every job, so a document never replaces another one (it takes
// the first free "name (n).ext"), gets the permissions given whatever the umask, keeps the full
// stops of its name (a job's title, already made one safe component by the queue), and its
// name is said on stderr for the queue's log. The backend alone sets the environment setting.
#include <optional>
#include <string_view>

namespace folio::engine {

struct QueueDocuments {
  bool replace = false;  // the queue asked for the old behaviour: one name, replaced
  unsigned mode = 0640;  // never more than 0664: no one but the owner and group writes
};

// "unique 0640" or "replace 0644", as the backend writes it; nullopt for anything else.
std::optional<QueueDocuments> parseQueueDocuments(std::string_view text);

// From the environment setting (platform/queue_setting.h), once, before the first document.
void applyQueueDocuments();

// True when a queue started this run.
bool queueRun();

}  // namespace folio::engine
