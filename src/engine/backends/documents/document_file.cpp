/*
 * Carries a document from its bytes to its final name and turns failures into Spanish text for the
 * user. Whether the bytes come from a callback, from streamed lines or from a file made elsewhere,
 * they go through a replacing sink, and finishing that sink settles the result. The path is read
 * back from the sink afterwards, since the name taken can differ from the one asked for.
 */
#include "engine/backends/documents/document_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/messages.h"
#include "engine/parsename.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/errno_text.h"
#include "platform/open_file.h"
#include "platform/version.h"
#include "ui/ui.h"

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

Status finishDocument(io::ReplacingFileSink& sink) {
  if (Status finished = sink.finish(); !finished)
    return fail(cannotWrite(sink.path(), finished.message()));
  return {};
}

// The sink's status is copied before anything is written, so finish() can tell a file that could
// not be made from one that could not be written.
DocumentOutput::DocumentOutput(const std::string& hostPath)
    : sink_(hostPath), created_(sink_.status()) {}

Status DocumentOutput::finish() {
  if (!created_) return fail(cannotCreate(path(), created_.message()));
  return finishDocument(sink_);
}

void StreamedLines::open(const std::string& hostPath) {
  // Detached first: emplace() destroys an output that is still open, and the lines must not keep a
  // pointer to its sink.
  lines_.streamTo(nullptr);
  output_.emplace(hostPath);
  lines_.streamTo(&output_->sink());
}

Status StreamedLines::finish(std::string& path) {
  // Needs an earlier open(). The lines stay held after this call, so clear() has to come before
  // another document.
  lines_.writeTo(output_->sink());
  lines_.streamTo(nullptr);
  Status finished = output_->finish();
  path = output_->path();
  output_.reset();
  return finished;
}

Status writeDocumentFile(std::string& hostPath, const std::function<void(io::Sink&)>& produce) {
  DocumentOutput output(hostPath);
  produce(output.sink());
  Status finished = output.finish();
  hostPath = output.path();
  return finished;
}

Status appendFile(const std::string& madeFile, io::Sink& sink) {
  const int fd = ::open(madeFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(platform::errnoText(errno));
  char block[1 << 16];
  for (ssize_t got; sink.status();) {
    got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) break;
    if (got < 0) {
      // close() may change errno, so the read's error is saved first.
      const int error = errno;
      ::close(fd);
      return fail(platform::errnoText(error));
    }
    sink.write({block, static_cast<std::size_t>(got)});
  }
  ::close(fd);
  // Also reached when the sink failed: that is left to the sink's own status, which
  // placeDocumentFile learns through finishDocument.
  return {};
}

Status placeDocumentFile(const std::string& madeFile, std::string& hostPath) {
  io::ReplacingFileSink sink(hostPath);
  // Not read to its end: the document does not take the name.
  if (Status read = appendFile(madeFile, sink); !read)
    return fail(cannotWrite(hostPath, read.message()));
  Status finished = finishDocument(sink);
  hostPath = sink.path();
  return finished;
}

void openDocument(const std::string& hostPath, Message notAssociated) {
  if (platform::openWithAssociatedProgram(hostPath)) return;
  std::string text = message(notAssociated);
  text += "\r\r";
  text += message(Message::FileSavedIn);
  text += "\r";
  text += shown(hostPath);
  // Titled as the job window is, as the job's other boxes are.
  gui::ui().messageBox(gui::BoxKind::Information, platform::kProgramTitle, text);
}

}  // namespace folio::engine
