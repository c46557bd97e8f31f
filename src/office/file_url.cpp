/*
 * Turns a host path into a file URL by walking its bytes and percent-encoding those that
 * keptAsIs() refuses.
 */
#include "office/file_url.h"

namespace folio::office {
namespace {

bool keptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string fileUrl(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : absolutePath) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte)) {
      url += c;
    } else {
      url += '%';
      // High half first: "ñ" is 0xC3 0xB1 in UTF-8 and becomes "%C3%B1".
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

}  // namespace folio::office
