#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace folio::platform {

// A whole number drawn uniformly from 0 to max, both included.
unsigned randomNumber(unsigned max);

struct ExclusiveFile {
  std::string path;
  int fd = -1;  // open for writing; the caller closes it
};

// Creates dir/<prefix><n><suffix> with O_CREAT | O_EXCL | O_NOFOLLOW, n drawn from 0 to
// maxNumber, drawing again on a collision. Nothing is ever opened by a guessed name that
// another process could have placed first. nullopt (errno kept) when the folder refuses.
std::optional<ExclusiveFile> createExclusiveFile(const std::string& dir, std::string_view prefix,
                                                 std::string_view suffix,
                                                 unsigned maxNumber = 999998);

}  // namespace folio::platform
