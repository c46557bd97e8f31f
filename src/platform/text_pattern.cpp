/*
 * Compiles an expression once and runs it over texts through the PCRE2 functions loaded at run
 * time. compile gathers the code, the match data and a context carrying the limits into one
 * Compiled, which find then uses for each search. Copies of a TextPattern share that Compiled, and
 * each find overwrites its match data, so searches on copies must not overlap.
 */
#include "platform/text_pattern.h"

#include "platform/codepage.h"
#include "platform/pcre2_library.h"

namespace folio::platform {
namespace {

// Far more than any sensible expression needs over a page of a report, and small enough that a
// catastrophic one gives up within a fraction of a second.
constexpr uint32_t kMatchLimit = 1'000'000;
constexpr uint32_t kDepthLimit = 10'000;
// Counted in KiB, as pcre2_set_heap_limit takes it: 16 * 1024 KiB is 16 MiB.
constexpr PCRE2_SIZE kHeapLimitKiB = 16 * 1024;

std::string errorText(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = libpcre2()->pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

}  // namespace

struct TextPattern::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* match = nullptr;
  pcre2_match_context* context = nullptr;
  bool hasGroup = false;
  // Each pointer may still be null, because compile can return before all three are made.
  ~Compiled() {
    if (match) libpcre2()->pcre2_match_data_free(match);
    if (context) libpcre2()->pcre2_match_context_free(context);
    if (code) libpcre2()->pcre2_code_free(code);
  }
};

Result<TextPattern> TextPattern::compile(std::string_view expression) {
  if (!libpcre2()) return fail("no se pudo cargar libpcre2: " + utf8ToAnsi(libpcre2().problem()));
  int code = 0;
  PCRE2_SIZE offset = 0;
  auto compiled = std::make_shared<Compiled>();
  compiled->code =
      libpcre2()->pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(),
                                PCRE2_UTF | PCRE2_UCP, &code, &offset, nullptr);
  if (!compiled->code)
    return fail(
        utf8ToAnsi(errorText(code) + " (en el car\u00e1cter " + std::to_string(offset + 1) + ")"));
  uint32_t groups = 0;
  libpcre2()->pcre2_pattern_info(compiled->code, PCRE2_INFO_CAPTURECOUNT, &groups);
  compiled->hasGroup = groups > 0;
  // Sized from the pattern, so the offsets have room for every group.
  compiled->match = libpcre2()->pcre2_match_data_create_from_pattern(compiled->code, nullptr);
  compiled->context = libpcre2()->pcre2_match_context_create(nullptr);
  if (!compiled->match || !compiled->context) return fail("sin memoria para la expresi\xF3n");
  libpcre2()->pcre2_set_match_limit(compiled->context, kMatchLimit);
  libpcre2()->pcre2_set_depth_limit(compiled->context, kDepthLimit);
  libpcre2()->pcre2_set_heap_limit(compiled->context, kHeapLimitKiB);
  return TextPattern(std::move(compiled));
}

Result<std::optional<std::string>> TextPattern::find(std::string_view text) const {
  const Compiled& c = *compiled_;
  const int matched = libpcre2()->pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(text.data()),
                                              text.size(), 0, 0, c.match, c.context);
  if (matched == PCRE2_ERROR_NOMATCH) return std::optional<std::string>();
  if (matched < 0) return fail(utf8ToAnsi(errorText(matched)));
  const PCRE2_SIZE* ovector = libpcre2()->pcre2_get_ovector_pointer(c.match);
  const int group = c.hasGroup ? 1 : 0;
  // A match that leaves group 1 out gives an empty string, not nullopt: `(a)|b` on "b" returns 1,
  // so group 1 is not below `matched`. With `(a)|(b)` it returns 3, and group 1's offset is
  // PCRE2_UNSET.
  if (group >= matched || ovector[2 * group] == PCRE2_UNSET) return std::optional<std::string>("");
  // Offsets come in start and end pairs: `n=(\d+)` on "n=42" gives 0, 4, 2, 4, so group 1 is "42".
  const PCRE2_SIZE start = ovector[2 * group], end = ovector[2 * group + 1];
  return std::optional<std::string>(std::string(text.substr(start, end - start)));
}

}  // namespace folio::platform
