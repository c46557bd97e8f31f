#pragma once
// A regular expression (PCRE2) over UTF-8 text, matched under limits: a pattern that
// backtracks without end over a page of text gives up with a failure instead of holding the
// job, and the caller says so. Without libpcre2 every compile fails with the loader's words.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace folio::platform {

class TextPattern {
 public:
  // The expression in UTF-8. A failure says why it does not compile and where.
  static Result<TextPattern> compile(std::string_view expression);

  // The first match's group 1, or the whole match when the expression has no group; nullopt
  // when nothing matches. A failure when the match gave up at its limits.
  Result<std::optional<std::string>> find(std::string_view text) const;

 private:
  struct Compiled;
  explicit TextPattern(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace folio::platform
