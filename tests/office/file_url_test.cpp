// The storing URL names the file it was made from: every byte that a URL could read otherwise
// is percent-encoded, UTF-8 as it comes.
#include "office/file_url.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace folio::office {
namespace {

TEST(FileUrl, EncodesWhatAUrlWouldReadAsSyntax) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/home/ana/Documents/list.odt", "file:///home/ana/Documents/list.odt"},
      {"/tmp/A\xC3\xB1o 2026.odt", "file:///tmp/A%C3%B1o%202026.odt"},
      {"/tmp/50% #1?x=y&z.odt", "file:///tmp/50%25%20%231%3Fx%3Dy%26z.odt"},
      {"/tmp/a+b;c[d]@e:f.odt", "file:///tmp/a%2Bb%3Bc%5Bd%5D%40e%3Af.odt"},
      {"/tmp/keep-._~AZaz09", "file:///tmp/keep-._~AZaz09"},
      {"/tmp/\xF1", "file:///tmp/%F1"},  // a byte that is not UTF-8 stays that byte
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(fileUrl(path), url) << path;
}

}  // namespace
}  // namespace folio::office
