#include "engine/backends/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/messages.h"
#include "engine/parsename.h"
#include "gui/ui.h"
#include "platform/dos_path.h"
#include "platform/open_file.h"

namespace folio::engine {
namespace {

// Buffers the document so that a report of many short lines costs few system calls; the
// first failure is kept and every later write is dropped.
class FileSink final : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

  void write(std::string_view bytes) override {
    if (error_) return;
    if (buffer_.size() + bytes.size() > kBufferSize) flush();
    if (bytes.size() >= kBufferSize) {
      writeAll(bytes);
    } else {
      buffer_.append(bytes);
    }
  }

  // 0 when everything was written and the file closed cleanly, else the errno of the failure.
  int finish() {
    flush();
    if (::close(fd_) != 0 && !error_) error_ = errno;
    return error_;
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  void flush() {
    writeAll(buffer_);
    buffer_.clear();
  }

  void writeAll(std::string_view bytes) {
    while (!error_ && !bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  int fd_;
  int error_ = 0;
  std::string buffer_;
};

std::string failure(std::string_view doing, const std::string& path, int error) {
  std::string text(doing);
  text += path;
  text += " (";
  text += std::strerror(error);
  text += ")";
  return text;
}

}  // namespace

std::string documentPath(std::string_view docName, std::string_view extension) {
  return platform::resolvePath(PARSENAME(docName, extension));
}

std::string writeDocumentFile(const std::string& hostPath,
                              const std::function<void(ByteSink&)>& produce) {
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failure("No se pudo crear el archivo ", hostPath, errno);

  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  FileSink sink(fd);
  produce(sink);
  const int error = sink.finish();
  if (error == 0) return {};
  // Only a file of our own making is removed, never a device the name pointed to.
  if (regular) ::unlink(hostPath.c_str());
  return failure("No se pudo escribir el archivo ", hostPath, error);
}

void openDocument(const std::string& hostPath, int notAssociatedMessage) {
  if (platform::openWithAssociatedProgram(hostPath)) return;
  std::string text(VANTO_MESSAGES(12, notAssociatedMessage));
  text += "\r\r";
  text += VANTO_MESSAGES(12, 36);
  text += "\r";
  text += hostPath;
  // The toolkit's information box without a title of its own.
  gui::ui().messageBox(gui::BoxKind::Information, "", text);
}

}  // namespace folio::engine
