/*
 * Keeps the pages of a job in files of the temporary folder, and in memory where a file could not
 * be written. The pid and stamp in a name keep jobs apart, and the page's position in pages_ gives
 * its number, so both kinds of entry share one sequence. The pid also tells the stale sweep
 * whether the owner still runs.
 */
#include "ui/page_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/ansi_text.h"
#include "platform/diagnostics.h"
#include "platform/errno_text.h"
#include "platform/folders.h"

namespace folio::gui {
namespace {

constexpr std::string_view kPrefix = "folioprn-";
constexpr std::string_view kExtension = ".page";

// Pid 1234, stamp "00372345" and page 7 give "folioprn-1234-00372345-0007.page"; four digits is
// the least width, not a limit.
std::string fileName(const std::string& stamp, size_t page) {
  char number[16];
  std::snprintf(number, sizeof number, "%04zu", page);
  return platform::tempFolder() + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
         stamp + "-" + number + std::string(kExtension);
}

// The pid of a page file's name, or 0 when the name is not one of ours.
pid_t ownerOf(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) return 0;
  name.remove_prefix(kPrefix.size());
  pid_t pid = 0;
  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
    pid = pid * 10 + (name[digits++] - '0');
  // The digits must be followed by "-", so a name that merely starts with the prefix yields 0.
  return digits > 0 && digits < name.size() && name[digits] == '-' ? pid : 0;
}

}  // namespace

PageFiles::PageFiles(std::string stamp) : stamp_(std::move(stamp)) {}

PageFiles::~PageFiles() { removeAll(); }

bool PageFiles::add(const PageRecording& page, std::string& failure) {
  std::string file = fileName(stamp_, pages_.size() + 1);
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0 && page.saveTo(fd)) {
    pages_.push_back({std::move(file), {}});
    return true;
  }
  // Taken before unlink, which may change errno. Without a descriptor nothing is unlinked: the
  // name may belong to a file that already existed. saveTo has closed the descriptor by now.
  failure = file + ": " + platform::errnoText(errno);
  if (fd >= 0) ::unlink(file.c_str());
  // The entry still takes its place, so later pages keep their numbers.
  pages_.push_back({{}, page});
  return false;
}

PageRecording PageFiles::page(size_t i) const {
  const Page& entry = pages_.at(i);
  if (entry.file.empty()) return entry.memory;
  auto loaded = PageRecording::load(entry.file);
  if (!loaded) {
    platform::diagnostic(entry.file + ": la página grabada no se pudo leer"_ansi);
    return {};
  }
  return std::move(*loaded);
}

std::vector<std::string> PageFiles::files() const {
  std::vector<std::string> names;
  for (const auto& entry : pages_)
    if (!entry.file.empty()) names.push_back(entry.file);
  return names;
}

void PageFiles::removeAll() {
  for (const auto& entry : pages_)
    if (!entry.file.empty()) ::unlink(entry.file.c_str());
  // Emptying the list makes a second call, such as the destructor's, do nothing.
  pages_.clear();
}

std::string pageFileStamp() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  // At most 8 639 999: eight digits always suffice.
  const long hundredths =
      ((local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec) * 100 + now.tv_nsec / 10'000'000;
  std::string stamp = std::to_string(hundredths % 100'000'000);
  // Pads to eight digits: 01:02:03.45 is 372345 hundredths and gives "00372345".
  return std::string(8 - stamp.size(), '0') + stamp;
}

void removeStalePageFiles() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(platform::tempFolder(), error)) {
    pid_t owner = ownerOf(entry.path().filename().string());
    // For kill, 0 and negative numbers mean process groups, so they must not get there.
    if (owner <= 0 || owner == ::getpid()) continue;
    // Signal 0 delivers nothing and only tests for the process; EPERM means it exists under
    // another user.
    if (::kill(owner, 0) == 0 || errno == EPERM) continue;  // still running
    if (entry.is_regular_file(error) && !entry.is_symlink(error))
      std::filesystem::remove(entry.path(), error);
  }
}

}  // namespace folio::gui
