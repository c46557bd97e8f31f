/*
 * Turns a document name into a host path, lets a caller's producer write into a replacing sink for
 * it, and reports the outcome as Spanish text, empty for success. A sink that starts out failed
 * ends the job before the producer runs; a later failure is read from the sink after finish().
 * Opening the result is a separate step, which falls back to an information box.
 */
#include "engine/backends/document_file.h"

#include "engine/messages.h"
#include "engine/parsename.h"
#include "io/replacing_file_sink.h"
#include "gui/ui.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/open_file.h"

namespace folio::engine {
namespace {

// Host paths are UTF-8; the program's messages are Windows-1252.
std::string shown(const std::string& hostPath) { return platform::utf8ToAnsi(hostPath); }

}  // namespace

std::string cannotCreate(const std::string& hostPath, const std::string& why) {
  return "No se pudo crear el archivo " + shown(hostPath) + " (" + why + ")";
}

std::string cannotWrite(const std::string& hostPath, const std::string& why) {
  return "No se pudo escribir el archivo " + shown(hostPath) + " (" + why + ")";
}

std::string documentPath(std::string_view docName, std::string_view extension) {
  return platform::resolvePath(PARSENAME(docName, extension));
}

std::string writeDocumentFile(const std::string& hostPath,
                              const std::function<void(io::Sink&)>& produce) {
  io::ReplacingFileSink sink(hostPath);
  if (!sink.failure().empty()) {
    return cannotCreate(hostPath, sink.failure());
  }
  produce(sink);
  // The producer returns nothing, so finish() is where a write that failed along the way comes to
  // light.
  if (sink.finish()) return {};
  return cannotWrite(hostPath, sink.failure());
}

void openDocument(const std::string& hostPath, int notAssociatedMessage) {
  if (platform::openWithAssociatedProgram(hostPath)) return;
  std::string text(VANTO_MESSAGES(12, notAssociatedMessage));
  text += "\r\r";
  text += VANTO_MESSAGES(12, 36);
  text += "\r";
  text += shown(hostPath);
  // The toolkit's information box without a title of its own.
  gui::ui().messageBox(gui::BoxKind::Information, "", text);
}

}  // namespace folio::engine
