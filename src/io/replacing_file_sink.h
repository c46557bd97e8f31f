#pragma once
// A document file that appears whole or not at all. The bytes go to a file of its own, created
// exclusively in the target folder; only when every byte is written and on the disk does that
// file take the document's name, in one rename. A failed, killed or crashed job leaves no cut
// short or empty document and keeps an earlier one of the same name; jobs writing one name at
// once leave one whole document; a symlink at the name is replaced, never followed.
//
// A name that leads to a device, a pipe or a socket is written in place, as a port is.
//
// A run that must never replace a document (a print queue's folder, where two jobs may bear one
// title) asks for unique names: the finished file then takes the first free one of `name.ext`,
// `name (2).ext`, `name (3).ext` ..., each tried atomically, so two jobs at once never take one.
#include <optional>
#include <string>
#include <string_view>

#include "io/sink.h"

namespace folio::io {

// How every document of the run takes its name.
struct Placement {
  bool unique = false;  // never replace: the first free name of `name (n).ext`
  unsigned mode = 0;    // the document's permissions, set explicitly; 0: those it would get
};
void setPlacement(Placement placement);
Placement placement();

class ReplacingFileSink final : public Sink {
 public:
  explicit ReplacingFileSink(const std::string& path);
  ~ReplacingFileSink() override;  // without a successful finish, nothing takes the name
  ReplacingFileSink(const ReplacingFileSink&) = delete;
  ReplacingFileSink& operator=(const ReplacingFileSink&) = delete;

  void write(std::string_view bytes) override;
  // Writes out, flushes to the disk and puts the file under its name. A failure, with the
  // reason, when any step failed; the name then still holds what it held before.
  Status finish() override;
  Status status() const override;

  // The document's name: after a successful finish, the one it took.
  const std::string& path() const { return path_; }

 private:
  enum class Made { Opened, Unsupported, Failed };
  void open();
  void openInPlace();
  Made openUnnamed(const std::string& folder);
  Made openNamed(const std::string& folder);
  bool putInPlace();
  bool takeUniqueName();
  void discard();
  void failWith(int error);

  std::string path_;
  std::optional<FileSink> file_;  // buffered writes into the file being made
  int fd_ = -1;                   // the same file, kept open to flush and name it
  bool unnamed_ = false;          // made with O_TMPFILE: it has no name until it is linked
  bool inPlace_ = false;          // a device or pipe, written as it is
  std::string temporary_;         // the file's name while it is being made, if it has one
  unsigned mode_ = 0;             // permissions to give it, 0 for those a new file gets
  bool unique_ = false;           // never replace a document: take a free name
  Status status_;                 // the first failure of this sink's own steps
};

}  // namespace folio::io
