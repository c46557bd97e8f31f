#include "platform/printers.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/codepage.h"

namespace folio::platform {
namespace {

constexpr size_t kSpoolBlock = 32768;
constexpr size_t kCopyBlock = 65536;

struct Dests {
  cups_dest_t* list = nullptr;
  int count = 0;
  Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
  ~Dests() { cupsFreeDests(count, list); }
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;
};

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// read(2) that retries when a signal interrupts it.
ssize_t readSome(int fd, char* buffer, size_t size) {
  ssize_t n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

SpoolResult spoolFailure(int code) { return {code, cupsLastErrorString()}; }

// A job that cannot be completed is withdrawn, so the queue does not print half of it.
SpoolResult abandonJob(const std::string& printer, int job, SpoolResult result) {
  cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
  return result;
}

}  // namespace

std::vector<Printer> localPrinters() {
  Dests dests;
  std::vector<Printer> printers;
  for (int i = 0; i < dests.count; ++i) {
    const cups_dest_t& dest = dests.list[i];
    if (dest.instance) continue;  // an lpoptions instance prints to the same queue
    const char* uri = cupsGetOption("device-uri", dest.num_options, dest.options);
    printers.push_back({utf8ToAnsi(dest.name), uri ? uri : ""});
  }
  return printers;
}

std::string defaultPrinter() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return {};
  std::string name = utf8ToAnsi(dest->name);
  cupsFreeDests(1, dest);
  return name;
}

std::string queueName(std::string_view printerName) {
  std::string printer = ansiToUtf8(printerName);
  // A queue name cannot hold a blank; the command line writes "_" for one (/IMP[HP_LASERJET])
  // and the program turns it into a blank, so a blank here stands for the queue's "_".
  std::replace(printer.begin(), printer.end(), ' ', '_');
  return printer;
}

SpoolResult spoolRaw(std::string_view printerName, const std::string& file,
                     std::string_view titleText) {
  return spoolDocument(printerName, file, titleText, CUPS_FORMAT_RAW, {});
}

SpoolResult spoolDocument(std::string_view printerName, const std::string& file,
                          std::string_view titleText, const char* format,
                          const std::vector<JobOption>& jobOptions) {
  if (printerName.empty() || file.empty()) return {kSpoolBadArguments, {}};
  const std::string printer = queueName(printerName);
  const std::string title = ansiToUtf8(titleText);

  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (!dest) return spoolFailure(kSpoolNoPrinter);
  cupsFreeDests(1, dest);

  Fd source(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return {kSpoolFileUnreadable, std::strerror(errno)};
  std::unique_ptr<char[]> block(new (std::nothrow) char[kSpoolBlock]);
  if (!block) return {kSpoolNoMemory, {}};

  cups_option_t* options = nullptr;
  int optionCount = 0;
  for (const auto& option : jobOptions)
    optionCount = cupsAddOption(option.name.c_str(), option.value.c_str(), optionCount, &options);
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), optionCount, options);
  cupsFreeOptions(optionCount, options);
  if (job == 0) return spoolFailure(kSpoolJobRefused);
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, title.c_str(), format, 1) !=
      HTTP_STATUS_CONTINUE)
    return abandonJob(printer, job, spoolFailure(kSpoolDocumentRefused));

  for (;;) {
    ssize_t n = readSome(source.get(), block.get(), kSpoolBlock);
    if (n < 0) {
      SpoolResult failure{kSpoolWriteFailed, std::strerror(errno)};
      cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
      return abandonJob(printer, job, failure);
    }
    if (n == 0) break;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, block.get(), static_cast<size_t>(n)) !=
        HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
      return abandonJob(printer, job, spoolFailure(kSpoolWriteFailed));
    }
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) > IPP_STATUS_OK_CONFLICTING)
    return abandonJob(printer, job, spoolFailure(kSpoolWriteFailed));
  return {kSpoolOk, {}};
}

namespace {

std::vector<std::string> keywordsOf(ipp_attribute_t* attribute) {
  std::vector<std::string> values;
  for (int i = 0; attribute && i < ippGetCount(attribute); ++i)
    if (const char* value = ippGetString(attribute, i, nullptr)) values.emplace_back(value);
  return values;
}

bool optionIs(const cups_dest_t& dest, const char* name, std::string_view value) {
  const char* actual = cupsGetOption(name, dest.num_options, dest.options);
  return actual && value == actual;
}

}  // namespace

PrinterInfo printerInfo(std::string_view printerName) {
  PrinterInfo info;
  const std::string printer = queueName(printerName);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (!dest) return info;
  info.found = true;
  info.accepting = !optionIs(*dest, "printer-is-accepting-jobs", "false");
  info.stopped = optionIs(*dest, "printer-state", "5");
  if (cups_dinfo_t* dinfo = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    auto supported = [&](const char* name) {
      return cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, name);
    };
    info.mediaSupported = keywordsOf(supported("media"));
    info.mediaSourceSupported = keywordsOf(supported("media-source"));
    if (ipp_attribute_t* qualities = supported("print-quality"))
      for (int i = 0; i < ippGetCount(qualities); ++i)
        info.qualitySupported.push_back(ippGetInteger(qualities, i));
    if (ipp_attribute_t* creation = supported("job-creation-attributes")) {
      auto names = keywordsOf(creation);
      info.takesQuality = !info.qualitySupported.empty() ||
                          std::ranges::find(names, "print-quality") != names.end();
    }
    if (ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, dinfo, "media"))
      if (const char* name = ippGetString(media, 0, nullptr)) info.mediaDefault = name;
    cupsFreeDestInfo(dinfo);
  }
  cupsFreeDests(1, dest);
  return info;
}

namespace {

enum class Sent { Whole, Unsupported, Failed };

// The kernel copies the file itself where it can, so the bytes are not moved twice; errno
// tells why when it failed.
Sent sendWithKernel(int source, int target) {
  bool any = false;
  for (;;) {
    ssize_t n = ::sendfile(target, source, nullptr, 1 << 30);
    if (n > 0) {
      any = true;
      continue;
    }
    if (n == 0) return Sent::Whole;
    if (errno == EINTR) continue;
    return !any && (errno == EINVAL || errno == ENOSYS) ? Sent::Unsupported : Sent::Failed;
  }
}

DeviceCopyResult sendWhole(int source, int target) {
  using Stage = DeviceCopyResult::Stage;
  switch (sendWithKernel(source, target)) {
    case Sent::Whole: return {};
    case Sent::Failed: return {Stage::Write, errno};
    case Sent::Unsupported: break;  // a target sendfile cannot write to: through a buffer
  }
  std::unique_ptr<char[]> block(new char[kCopyBlock]);
  for (;;) {
    ssize_t n = readSome(source, block.get(), kCopyBlock);
    if (n < 0) return {Stage::Source, errno};
    if (n == 0) return {};
    if (!writeAll(target, block.get(), static_cast<size_t>(n))) return {Stage::Write, errno};
  }
}

}  // namespace

DeviceCopyResult copyToDevice(const std::string& file, const std::string& target) {
  using Stage = DeviceCopyResult::Stage;
  Fd source(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return {Stage::Source, errno};

  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    if (target.starts_with("/dev/")) return {Stage::Device, ENOENT};
    flags |= O_CREAT | O_TRUNC;
  } else if (S_ISREG(info.st_mode)) {
    flags |= O_TRUNC;
  }
  Fd device(::open(target.c_str(), flags, 0666));
  if (device.get() < 0) return {Stage::Device, errno};

  DeviceCopyResult copied = sendWhole(source.get(), device.get());
  if (copied.stage != DeviceCopyResult::Stage::Done) return copied;
  // A file on a full or remote disk may report the failed write only at close.
  if (::close(device.release()) != 0) return {Stage::Write, errno};
  return {};
}

}  // namespace folio::platform
