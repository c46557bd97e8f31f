#pragma once
// What the CUPS backend and the program it runs agree on: the environment setting by which the
// backend tells the program how a queue's documents are placed ("unique 0640" or
// "replace 0644"), and the stderr line by which the program names the document it wrote.
#include <string_view>

namespace folio::platform {

constexpr const char* kQueueDocumentsVariable = "FOLIOPRN_QUEUE_DOCUMENTS";
constexpr std::string_view kDocumentWrittenLine = "documento: ";

}  // namespace folio::platform
