#include "mail/odf_media_type.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace folio::mail {
namespace {

// A zip local file header: its fields little-endian at these offsets, the name right after it.
constexpr std::string_view kLocalHeader = "PK\x03\x04";
constexpr std::size_t kMethod = 8, kStoredSize = 18, kNameLength = 26, kExtraLength = 28,
                      kHeaderSize = 30;
constexpr std::string_view kEntryName = "mimetype";
// Room for the header, the name, an extra field and the longest media type anyone uses.
constexpr std::size_t kReadAtMost = 512;

std::uint32_t little(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

bool isMediaTypeText(std::string_view text) {
  if (text.empty() || text.find('/') == std::string_view::npos) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
      return false;
  return true;
}

}  // namespace

std::optional<std::string> odfMediaType(std::string_view zipStart) {
  if (zipStart.size() < kHeaderSize || !zipStart.starts_with(kLocalHeader)) return std::nullopt;
  if (little(zipStart, kMethod, 2) != 0) return std::nullopt;  // stored, never compressed
  const std::size_t name = little(zipStart, kNameLength, 2);
  const std::size_t extra = little(zipStart, kExtraLength, 2);
  const std::size_t size = little(zipStart, kStoredSize, 4);
  const std::size_t data = kHeaderSize + name + extra;
  if (zipStart.substr(kHeaderSize, name) != kEntryName || data + size > zipStart.size())
    return std::nullopt;
  const std::string_view type = zipStart.substr(data, size);
  if (!isMediaTypeText(type)) return std::nullopt;
  return std::string(type);
}

std::optional<std::string> odfMediaTypeOfFile(const std::string& path) {
  // Never waits on a pipe or a device named as an attachment.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string start(kReadAtMost, '\0');
  ssize_t got = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    got = ::pread(fd, start.data(), kReadAtMost, 0);
  ::close(fd);
  if (got <= 0) return std::nullopt;
  start.resize(static_cast<std::size_t>(got));
  return odfMediaType(start);
}

}  // namespace folio::mail
