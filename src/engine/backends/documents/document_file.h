#pragma once
// Where the file back-ends (RTF, CSV, BIFF, PDF) put a finished document: a byte sink over the
// output file, and the open-document step that follows when a preview was asked for.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backends/documents/document_lines.h"
#include "engine/messages.h"
#include "io/replacing_file_sink.h"
#include "io/sink.h"
#include "platform/result.h"

namespace folio::engine {

// The document's output path as a host path: PARSENAME's DOS-style name for `docName`,
// resolved against the file system.
std::string documentPath(std::string_view docName, std::string_view extension);

// What the user is told when the file at `hostPath` could not be created or finished, with the
// system's words `why` (Windows-1252).
std::string cannotCreate(const std::string& hostPath, const std::string& why);
std::string cannotWrite(const std::string& hostPath, const std::string& why);

// A document written into its file while it is made, put under its name only when it is whole
// and on the disk (io::ReplacingFileSink): a job that fails or never ends leaves what was there
// before.
class DocumentOutput {
 public:
  explicit DocumentOutput(const std::string& hostPath);
  DocumentOutput(const DocumentOutput&) = delete;
  DocumentOutput& operator=(const DocumentOutput&) = delete;

  io::Sink& sink() { return sink_; }
  const std::string& path() const { return sink_.path(); }

  // Success when every byte reached the disk and the document has its name, else what failed
  // and where, in words for the user (Windows-1252).
  Status finish();

 private:
  io::ReplacingFileSink sink_;
  Status created_;  // why the file could not be made, if it could not
};

// The lines of a document made while the report runs (RTF, CSV): once the output is open, each
// full block of finished lines goes to its file at once.
class StreamedLines {
 public:
  void add(std::string_view text = {}) { lines_.add(text); }
  std::string& last() { return lines_.last(); }
  void clear() { lines_.clear(); }  // no lines, and none streamed

  // Makes the document's file at `hostPath`; the lines finished from now on go to it.
  void open(const std::string& hostPath);
  bool isOpen() const { return output_.has_value(); }

  // Writes the lines still held and finishes the open output, whose path goes to `path`; the
  // output is closed afterwards. The same result as DocumentOutput::finish.
  Status finish(std::string& path);

 private:
  std::optional<DocumentOutput> output_;
  DocumentLines lines_;
};

// Finishes `sink` so that the document takes its name. Success when every byte reached the
// disk, else what failed and where, in words for the user (Windows-1252).
Status finishDocument(io::ReplacingFileSink& sink);

// Lets `produce` write the document for `hostPath` and puts it under that name only when it is
// whole and on the disk (io::ReplacingFileSink): a job that fails leaves what was there before.
// Success when every byte reached the disk, else what failed and where, in words for the user
// (Windows-1252). `hostPath` is then the name the document took (a run that never replaces a
// document takes a free one).
Status writeDocumentFile(std::string& hostPath, const std::function<void(io::Sink&)>& produce);

// Appends the whole file at `madeFile` to `sink`. A failure, in the system's words, when it
// could not be read to its end.
Status appendFile(const std::string& madeFile, io::Sink& sink);

// The document another program made at `madeFile` (the office suite's, say), put under
// `hostPath` exactly as writeDocumentFile puts one of ours: whole or not at all, a symlink
// replaced, the permissions of a new file. The same result as writeDocumentFile, and the
// name taken in `hostPath`.
Status placeDocumentFile(const std::string& madeFile, std::string& hostPath);

// Opens the finished file with the desktop's program for it; when there is none, an
// information box gives the engine message `notAssociated` and where the file is.
void openDocument(const std::string& hostPath, Message notAssociated);

}  // namespace folio::engine
