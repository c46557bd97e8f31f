// The document of the RTF and CSV back-ends: what goes in comes out line by line with CR LF,
// also when lines run across the blocks it keeps or streams them in, and only the last line
// moves.
#include "engine/backends/documents/document_lines.h"

#include <gtest/gtest.h>

namespace folio::engine {
namespace {

std::string written(const DocumentLines& lines) {
  io::MemorySink sink;
  lines.writeTo(sink);
  return sink.data();
}

TEST(DocumentLines, LinesComeOutInOrderWithTheLastOneChangeable) {
  DocumentLines lines;
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(written(lines), "");
  lines.last() += "first";  // a document without lines gets one
  EXPECT_FALSE(lines.empty());
  lines.add();
  lines.add("third");
  lines.last() += ";more";
  EXPECT_EQ(written(lines), "first\r\n\r\nthird;more\r\n");
  lines.clear();
  EXPECT_TRUE(lines.empty());
  lines.add("again");
  EXPECT_EQ(written(lines), "again\r\n");
}

// Lines of every length up to beyond a block, so that they start and end anywhere in one.
std::string longDocument(DocumentLines& lines) {
  std::string expected;
  for (std::size_t i = 0; i < 3000; ++i) {
    std::string line(i * 997 % 4099, static_cast<char>('a' + i % 26));
    if (i == 1500) line.assign((1 << 20) + 3, 'z');
    lines.add(line);
    expected += line + "\r\n";
  }
  return expected;
}

TEST(DocumentLines, LongDocumentsAcrossBlocksComeOutWhole) {
  DocumentLines lines;
  const std::string expected = longDocument(lines);
  EXPECT_EQ(written(lines), expected);
}

TEST(DocumentLines, StreamedDocumentsLeaveOnlyTheirTailForTheEnd) {
  DocumentLines lines;
  io::MemorySink out;
  lines.streamTo(&out);
  const std::string expected = longDocument(lines);
  const std::string streamed = out.data();
  EXPECT_GT(streamed.size(), expected.size() - (1 << 20)) << "whole blocks wait for the end";
  EXPECT_EQ(streamed + written(lines), expected);

  lines.clear();  // and a document begun again streams nothing further
  lines.add("again");
  EXPECT_EQ(out.data().size(), streamed.size());
  EXPECT_EQ(written(lines), "again\r\n");
}

}  // namespace
}  // namespace folio::engine
