#pragma once
// The outside programs that judge our PDFs: qpdf and poppler's tools. A peer that is missing
// fails the test with the package to install; it never skips.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace folio::testing {

struct PeerRun {
  int status = -1;
  std::string out;  // stdout, and stderr unless it was left out
};

enum class Stderr { Kept, Dropped };

// Runs the program with its arguments, without a shell.
PeerRun runPeer(const std::vector<std::string>& argv, Stderr stderrOutput = Stderr::Kept);

// Adds a test failure naming the Debian package when `program` is not on PATH.
bool havePeer(const std::string& program, const std::string& package);

// qpdf --check passes with no warning; the failure message carries qpdf's words.
void expectQpdfClean(const std::filesystem::path& pdf);

// pdfinfo's "Pages" line, and its "Page size" line of every page ("612 x 792 pts (letter)").
int pdfPages(const std::filesystem::path& pdf);
std::vector<std::string> pdfPageSizes(const std::filesystem::path& pdf);

// pdftotext -layout, in UTF-8.
std::string pdfText(const std::filesystem::path& pdf);

// The rows of pdfimages -list below its two heading lines, split at blanks.
std::vector<std::vector<std::string>> pdfImages(const std::filesystem::path& pdf);

// The colour of one pixel of a page rendered at `dpi` by pdftoppm, which must not complain.
std::array<int, 3> pdfPixel(const std::filesystem::path& pdf, int page, int x, int y, int dpi = 72);

std::string readBytes(const std::filesystem::path& path);

}  // namespace folio::testing
