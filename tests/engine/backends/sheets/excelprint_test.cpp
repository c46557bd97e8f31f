// What only the workbook has: fitted column widths and the cell size of the format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backends/file_backend_job.h"

namespace folio::testing {
namespace {

class Workbook : public ::testing::Test {
 protected:
  std::unique_ptr<engine::TPRINTBASE> run(const std::function<void(engine::TPRINTBASE&)>& fill) {
    auto engine = beginJob("EXCELPRINT", dir.file("doc").string());
    fill(*engine);
    endJob(*engine);
    return engine;
  }
  PeerDocument read() {
    const std::string file = dir.file("doc.xlsx").string();
    auto documents = readWithPeer("xlsx", {file});
    EXPECT_EQ(documents[file].error, "");
    return documents[file];
  }

  TempDir dir;
  RecordingUi ui;
};

TEST_F(Workbook, ColumnsAreFittedToTheirLongestTextAtItsSize) {
  run([](auto& e) {
    e.PrintData(1, 0, std::string(20, 'a'));
    e.PrintData(2, 0, std::string(8, 'b'));
    e.PrintData(2, 0, std::string(20, 'c'), std::nullopt, 6.0);  // half the sheet's size
    e.PrintData(3, 0, "\xE1\xE9\xED");  // three characters, six bytes in the file
    // A proportional face by its own advances: W is 1933/2048 of an em in Liberation Sans,
    // four of them at 12 points 45.3 points, 6.29 digits of Courier New's 7.2.
    e.PrintData(4, 0, "");
    e.PrintData(4, 0, "");
    e.PrintData(4, 0, "WWWW", std::string("Arial"));
  });
  const auto widths = read().widths;
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_NEAR(widths.at(1), 20.71, 0.01);  // the padding is the cell's margins
  EXPECT_NEAR(widths.at(2), 10.71, 0.01);
  EXPECT_NEAR(widths.at(3), 7.00, 0.01);
}

TEST_F(Workbook, TextLongerThanACellHoldsIsCutAndSaidSo) {
  ::testing::internal::CaptureStderr();
  auto engine = run([](auto& e) { e.PrintData(1, 0, std::string(40000, 'x') + "end"); });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(engine->outputFailed());
  EXPECT_EQ(read().cells.at({2, 1}), std::string(32767, 'x'));
  EXPECT_NE(err.find("1 textos recortados"), std::string::npos) << err;
}

// Printed from LibreOffice, every column of the listing is on the page, in every face: the
// columns hold their texts and the page is as wide as the sheet.
TEST_F(Workbook, PrintedFromTheSpreadsheetTheLastColumnIsWhole) {
  for (const char* face : {"Courier New", "Arial", "Times new Roman"}) {
    SCOPED_TRACE(face);
    const ReportPage listing = fullWidthListing();
    run([&](auto& e) {
      for (std::size_t row = 0; row < listing.size(); ++row)
        e.PrintData(static_cast<double>(row + 1), 0, listing[row], std::string(face), std::nullopt,
                    row == 0);
    });
    const std::string printed = printedText(dir.file("doc.xlsx").string(), dir.path());
    for (const char* end : {"Estado", "Vencida",
                            "Al d\xC3\xAD"
                            "a",
                            "Pagada"})
      EXPECT_NE(printed.find(end), std::string::npos) << end << " in\n" << printed;
  }
}

}  // namespace
}  // namespace folio::testing
