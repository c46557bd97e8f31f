#pragma once
// Where the file back-ends (RTF, CSV, BIFF, PDF) put a finished document: a byte sink over the
// output file, and the open-document step that follows when a preview was asked for.
#include <functional>
#include <string>
#include <string_view>

#include "io/sink.h"

namespace folio::engine {

// The document's output path as a host path: PARSENAME's DOS-style name for `docName`,
// resolved against the file system.
std::string documentPath(std::string_view docName, std::string_view extension);

// What the user is told when the file at `hostPath` could not be created or finished, with the
// system's words `why` (Windows-1252).
std::string cannotCreate(const std::string& hostPath, const std::string& why);
std::string cannotWrite(const std::string& hostPath, const std::string& why);

// Creates the file at `hostPath` (replacing one that exists) and lets `produce` write the
// document into it. Returns the empty text when every byte reached the disk, else what failed
// and where, in words for the user (Windows-1252). A file that was begun but could not be
// finished is removed, so no cut-short document is left looking complete.
std::string writeDocumentFile(const std::string& hostPath,
                              const std::function<void(io::Sink&)>& produce);

// Opens the finished file with the desktop's program for it; when there is none, an
// information box gives the engine message `notAssociatedMessage` and where the file is.
void openDocument(const std::string& hostPath, int notAssociatedMessage);

}  // namespace folio::engine
