// The plan of a burst run: pages to parts by their keys, the parts' names in the folder of the
// whole document, and the expressions that do not compile or give up.
#include "report/burst_plan.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace folio::report {
namespace {

PageFacts page(std::optional<std::string> key, std::optional<std::string> address = {}) {
  return {std::move(key), std::move(address)};
}

struct Span {
  int first, last;
  std::string key, address;
  bool operator==(const Span&) const = default;
};

std::vector<Span> spans(const std::vector<BurstPart>& parts) {
  std::vector<Span> out;
  for (const auto& p : parts) out.push_back({p.firstPage, p.lastPage, p.key, p.address});
  return out;
}

TEST(BurstParts, ByKey) {
  // A leading page without a key goes with the first part, a key repeated on the next page
  // stays in its part, a page without a key joins the part before, a key seen again later is a
  // part of its own; the first address of a part's pages is its address.
  const std::vector<PageFacts> pages = {
      page({}, "portada@x.es"), page("1"), page("1", "a@x.es"), page("2"), page({}, "b@x.es"),
      page("2", "c@x.es"),      page("1")};
  EXPECT_EQ(
      spans(partsOf(pages, Split::Key)),
      (std::vector<Span>{{1, 3, "1", "portada@x.es"}, {4, 6, "2", "b@x.es"}, {7, 7, "1", ""}}));
  EXPECT_EQ(spans(partsOf({page({}), page({}, "a@x.es")}, Split::Key)),
            (std::vector<Span>{{1, 2, "", "a@x.es"}}));
}

TEST(BurstParts, ByPage) {
  EXPECT_EQ(spans(partsOf({page("1"), page("1", "a@x.es"), page({})}, Split::Page)),
            (std::vector<Span>{{1, 1, "1", ""}, {2, 2, "1", "a@x.es"}, {3, 3, "", ""}}));
}

TEST(BurstParts, NamesAreSafeInTheWholeDocumentsFolderAndNeverTakenTwice) {
  folio::testing::TempDir dir;
  dir.write("Factura 7.pdf", "earlier");
  std::vector<BurstPart> parts(5);
  parts[0].key = "7";            // present in the folder
  parts[1].key = "../../etc/x";  // from the report: one safe name in the folder
  parts[2].key = "2026.001";     // its full stop would cut the name
  parts[3].key = "7";            // taken by part 1 and by the folder's file
  parts[4].key = "";             // no key
  nameParts(parts, "Factura {key}",
            {dir.path().string() + "/Facturas", "C:\\DOS\\FACT.TXT", "pdf"});
  const std::string folder = dir.path().string() + "/";
  EXPECT_EQ(parts[0].docName, folder + "Factura 7");
  EXPECT_EQ(parts[0].document, folder + "Factura 7 (2).pdf");
  EXPECT_EQ(parts[1].document, folder + "Factura ______etc_x.pdf");
  EXPECT_EQ(parts[2].document, folder + "Factura 2026_001.pdf");
  EXPECT_EQ(parts[3].document, folder + "Factura 7 (3).pdf");
  EXPECT_EQ(parts[4].document, folder + "Factura sin_clave_5.pdf");

  std::vector<BurstPart> numbered(2);
  nameParts(numbered, "{report}-{n}", {"list", "/tmp/FACT.01.TXT", "xlsx"});
  EXPECT_TRUE(numbered[1].document.ends_with("/FACT_01-2.xlsx")) << numbered[1].document;
}

TEST(BurstPatterns, AnExpressionThatDoesNotCompileNamesItsLine) {
  BurstSettings settings{.file = "BURST.INI", .key = "Factura ([0-9]+", .keyLine = 3};
  auto patterns = compilePatterns(settings);
  ASSERT_FALSE(patterns);
  EXPECT_EQ(patterns.message(),
            "BURST.INI, l\xEDnea 3: key= no es una expresi\xF3n v\xE1lida: missing closing "
            "parenthesis (en el car\xE1"
            "cter 16)");
}

TEST(BurstPatterns, ACatastrophicExpressionGivesUpAtItsLimit) {
  BurstSettings settings{.file = "BURST.INI", .address = "(x+x+)+y", .addressLine = 6};
  auto patterns = compilePatterns(settings);
  ASSERT_TRUE(patterns) << patterns.message();
  auto found = patterns->address->find(std::string(40, 'x') + "z Hoy");
  ASSERT_FALSE(found);
  EXPECT_EQ(found.message(), "match limit exceeded");
  EXPECT_EQ(*patterns->address->find("xxxy"), "xxx");  // group 1, as it stood last
}

}  // namespace
}  // namespace folio::report
