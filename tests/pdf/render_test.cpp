// Whole documents as a reader shows them: the sample and generated reports, through the program,
// rendered at 150 dpi by poppler and read back by pdftotext, against what the program drew
// before the writer chose shorter operators (fixtures/renders: the digests of those pages'
// pixels and their text). A page that differs is left in the test artifacts to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "pdf/pdf_peers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace folio::testing {
namespace {

using namespace std::string_literals;

const std::filesystem::path kRenders =
    std::filesystem::path(FOLIOPRN_SOURCE_DIR) / "tests/pdf/fixtures/renders";

struct Document {
  const char* name;
  const char* report;  // in the renders folder, or the sample's in examples/
  const char* options;
};

// The sample with its logo and bars; an A4 listing; boxes drawn and barcodes as bars; Times on
// landscape pages with rows that follow the size.
constexpr Document kDocuments[] = {
    {"sample", "FACTURAS.TXT", "/LOOK8/GRA/MUL/BAR/MAR02"},
    {"report11", "report11.txt", "/LOOK8/PAPERSIZE{DMPAPER_A4}"},
    {"report12", "report12.txt", "/LOOK8/NOANSI/BAR"},
    {"report13", "report13.txt", "/LOOK8/APA/TNR/NOFIXED"},
};

// "page file name" -> digest, as sha256sum writes them.
std::map<std::string, std::string> digests(const std::string& listing) {
  std::map<std::string, std::string> out;
  std::istringstream lines(listing);
  for (std::string digest, name; lines >> digest >> name;)
    out[std::filesystem::path(name).filename().string()] = digest;
  return out;
}

class RenderTest : public ::testing::TestWithParam<Document> {};

TEST_P(RenderTest, PagesAndTextAreThoseDrawnBefore) {
  if (!havePeer("pdftoppm", "poppler-utils") || !havePeer("sha256sum", "coreutils")) return;
  const Document& d = GetParam();
  TempDir dir;
  const std::filesystem::path examples = std::filesystem::path(FOLIOPRN_SOURCE_DIR) / "examples";
  const std::filesystem::path report =
      std::string_view(d.name) == "sample" ? examples / d.report : kRenders / d.report;
  std::filesystem::copy_file(report, dir.file(d.report));
  std::filesystem::copy_file(examples / "LOGO.DAT", dir.file("LOGO.DAT"));
  const ProgramResult job = runProgram({.program = FOLIOPRN_BINARY,
                                        .args = {d.report, "80", d.options, d.name},
                                        .env = {{"XDG_DOCUMENTS_DIR", dir.path().string()}},
                                        .workingDirectory = dir.path().string()});
  ASSERT_EQ(job.status, 0) << job.err;
  const std::filesystem::path pdf = dir.file(std::string(d.name) + ".pdf");
  expectQpdfClean(pdf);
  EXPECT_EQ(pdfText(pdf), readBytes(kRenders / (std::string(d.name) + ".text")));

  PeerRun render =
      runPeer({"pdftoppm", "-r", "150", "-gray", pdf.string(), dir.file(d.name).string()});
  ASSERT_EQ(render.status, 0) << render.out;
  std::map<std::string, std::string> want = digests(readBytes(kRenders / "renders.sha256"));
  const std::string prefix = d.name + "-"s;
  std::erase_if(want, [&](const auto& page) { return !page.first.starts_with(prefix); });
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".pgm") pages.push_back(entry.path().filename().string());
  ASSERT_EQ(pages.size(), want.size()) << "pages";
  std::vector<std::string> argv{"sha256sum"};
  for (const auto& page : pages) argv.push_back(dir.file(page).string());
  PeerRun sums = runPeer(argv, Stderr::Dropped);
  for (const auto& [page, digest] : digests(sums.out)) {
    EXPECT_EQ(digest, want[page]) << page << " renders otherwise";
    if (digest != want[page])
      std::filesystem::copy_file(dir.file(page),
                                 std::filesystem::path(FOLIOPRN_TEST_ARTIFACTS) / page,
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, RenderTest, ::testing::ValuesIn(kDocuments),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace folio::testing
