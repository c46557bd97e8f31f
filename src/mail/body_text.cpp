/*
 * Turns the UTF-8 text of a mail into bytes in the wanted charset and settles which transfer
 * encoding to name for them. bodyPart decides the charset first, because the 7bit test needs the
 * converted bytes; converted does that work through iconv. A setting that cannot be used is no
 * error: a usable value takes its place and a note records it. The bytes are not transfer-encoded
 * here; encoding is only a label.
 */
#include "mail/body_text.h"

#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "platform/ascii.h"

namespace folio::mail {
namespace {

constexpr std::array<std::string_view, 5> kEncodings = {"quoted-printable", "base64", "8bit",
                                                        "binary", "7bit"};

// A charset name is a MIME token; anything else could not stand in the Content-Type header.
bool isToken(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':' || c == '+';
  });
}

bool isUtf8Name(std::string_view name) {
  return ::strcasecmp(std::string(name).c_str(), "utf-8") == 0 ||
         ::strcasecmp(std::string(name).c_str(), "utf8") == 0;
}

// The text in `charset`, a character it lacks as its nearest look-alike or "?"; nullopt when
// the system has no such charset.
std::optional<std::string> converted(std::string_view utf8, const std::string& charset) {
  // isToken has kept "/" out of the name, so the suffix added here is the only one iconv sees.
  iconv_t cd = ::iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::array<char, 4096> buffer;
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* next = buffer.data();
    size_t room = buffer.size();
    const bool failed = ::iconv(cd, &in, &inLeft, &next, &room) == static_cast<size_t>(-1);
    // errno is read before append, which may allocate and change it. A full buffer (E2BIG) needs
    // no branch: iconv has moved in and inLeft past what it converted, and the next round starts
    // with an empty buffer.
    const int error = failed ? errno : 0;
    out.append(buffer.data(), static_cast<size_t>(next - buffer.data()));
    if (error == EILSEQ || error == EINVAL) {
      // Not even a look-alike: one "?" for the whole character.
      out += '?';
      // Steps over the lead byte and its continuation bytes: for E2 82 AC all three go, and the
      // next round starts on a new character.
      do {
        ++in;
        --inLeft;
      } while (inLeft && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
  }
  char* next = buffer.data();
  size_t room = buffer.size();
  ::iconv(cd, nullptr, nullptr, &next, &room);  // a stateful charset's closing shift
  out.append(buffer.data(), static_cast<size_t>(next - buffer.data()));
  ::iconv_close(cd);
  return out;
}

}  // namespace

BodyPart bodyPart(std::string_view utf8, std::string_view charset, std::string_view encoding) {
  BodyPart part;
  part.charset = charset.empty() ? "UTF-8" : std::string(charset);
  std::optional<std::string> bytes;
  if (isUtf8Name(part.charset))
    bytes = std::string(utf8);
  else if (isToken(part.charset))
    bytes = converted(utf8, part.charset);
  if (!bytes) {
    part.notes.push_back("juego de caracteres \"" + part.charset +
                         "\" desconocido: el texto va en UTF-8");
    part.charset = "UTF-8";
    bytes = std::string(utf8);
  }
  part.bytes = std::move(*bytes);

  part.encoding = "quoted-printable";
  if (encoding.empty()) return part;
  auto known = std::find_if(kEncodings.begin(), kEncodings.end(), [&](std::string_view name) {
    return ::strcasecmp(std::string(name).c_str(), std::string(encoding).c_str()) == 0;
  });
  // The ASCII test looks at the converted bytes, not at the UTF-8 input.
  if (known == kEncodings.end() || (*known == "7bit" && !platform::isAscii(part.bytes))) {
    part.notes.push_back("codificación \"" + std::string(encoding) +
                         "\" no aplicable: el texto va en quoted-printable");
    return part;
  }
  // The table's spelling is returned, so "BASE64" in the settings comes out as "base64".
  part.encoding = std::string(*known);
  return part;
}

}  // namespace folio::mail
