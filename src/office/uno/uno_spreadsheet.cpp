// A spreadsheet document of the office, through UNO. Cells go in by range: one call for the
// texts of a block of rows and one per distinct formatting, instead of one round trip per cell
// property; the stored document is the same.
#include "office/uno/uno_spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <map>
#include <vector>

#include "office/uno/uno_text.h"

namespace folio::office {
namespace {

namespace uno = css::uno;
using css::table::CellRangeAddress;
using uno::Any;
using uno::Reference;
using uno::Sequence;
using uno::UNO_QUERY_THROW;

constexpr float kBold = 150;  // the office's bold font weight
// An inch is 72 points or 2540 hundredths of a millimetre, the unit the office takes column widths
// in.
constexpr double kHundredthsOfAMillimetrePerPoint = 2540.0 / 72;

template <typename T>
Sequence<T> sequenceOf(const std::vector<T>& items) {
  // The sequence copies the items, so the vector may go afterwards.
  return Sequence<T>(items.data(), static_cast<sal_Int32>(items.size()));
}

// The properties a format sets, by name in alphabetical order.
void formatProperties(const CellFormat& format, std::vector<rtl::OUString>& names,
                      std::vector<Any>& values) {
  // setPropertyValues() needs the names sorted, so a new property has to be added at its
  // alphabetical place. Each name has its value at the same index in `values`.
  if (format.colour) {
    names.emplace_back("CharColor");
    values.emplace_back(static_cast<sal_Int32>(*format.colour));
  }
  if (format.fontName) {
    names.emplace_back("CharFontName");
    values.emplace_back(toUno(*format.fontName));
  }
  if (format.height) {
    names.emplace_back("CharHeight");
    // The office declares this property as a float, so the double is narrowed before it goes into
    // the Any.
    values.emplace_back(static_cast<float>(*format.height));
  }
  if (format.bold) {
    names.emplace_back("CharWeight");
    values.emplace_back(kBold);
  }
  if (format.justify != Justify::AsSheet) {
    names.emplace_back("HoriJustify");
    values.emplace_back(format.justify == Justify::Right ? css::table::CellHoriJustify_RIGHT
                                                         : css::table::CellHoriJustify_CENTER);
  }
}

// The cells of each formatting, as runs of neighbours in a row.
std::map<CellFormat, std::vector<CellRangeAddress>> formattedRuns(const SheetBlock& block,
                                                                  sal_Int16 sheet) {
  // Keyed by the format's own ordering: cells with equal formats share one entry wherever they
  // stand in the block.
  std::map<CellFormat, std::vector<CellRangeAddress>> runs;
  for (std::size_t r = 0; r < block.rows.size(); ++r) {
    const auto& row = block.rows[r];
    const auto sheetRow = static_cast<sal_Int32>(block.firstRow + static_cast<long>(r));
    // The step is at the end of the body, which jumps to the next run. For a row with formats A,
    // A, plain, A the runs are columns 0 to 1, then 2, then 3 to 3; the middle one is passed over,
    // and both others go under A.
    for (std::size_t c = 0; c < row.size();) {
      std::size_t end = c + 1;
      while (end < row.size() && row[end].format == row[c].format) ++end;
      if (!row[c].format.plain()) {
        // In the order of the address's fields: sheet, first column, first row, last column, last
        // row. The last ones are inclusive, hence `end - 1`.
        runs[row[c].format].push_back({sheet, static_cast<sal_Int32>(c), sheetRow,
                                       static_cast<sal_Int32>(end - 1), sheetRow});
      }
      c = end;
    }
  }
  return runs;
}

// One open document and its first sheet, both living in the office process. A method that needs
// another interface of either object queries for it and throws if it is not supported.
class UnoSpreadsheet final : public SpreadsheetDocument {
 public:
  explicit UnoSpreadsheet(const Reference<uno::XInterface>& desktop) {
    guarded([&] {
      Reference<css::frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
      css::beans::PropertyValue hidden;
      hidden.Name = "Hidden";
      hidden.Value <<= true;
      // This URL stands for a new, empty Calc document, not a file; "_blank" gives it a frame of
      // its own.
      document_ = loader->loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                               Sequence<css::beans::PropertyValue>(&hidden, 1));
      Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document_, UNO_QUERY_THROW);
      Reference<css::container::XIndexAccess> sheets(spreadsheet->getSheets(), UNO_QUERY_THROW);
      sheet_.set(sheets->getByIndex(0), UNO_QUERY_THROW);
    });
  }

  ~UnoSpreadsheet() override {
    // A job that failed half-way must not leave its document open in the shared office.
    try {
      close();
    } catch (const OfficeError&) {
      // The office is gone; so is the document.
    }
  }

  SheetSize size() const override {
    return guarded([&] {
      const auto all =
          Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)->getRangeAddress();
      // The end positions count from 0 and are inclusive, so a last row of 1048575 means 1048576
      // rows.
      return SheetSize{all.EndRow + 1L, all.EndColumn + 1L};
    });
  }

  void setSheetName(const std::string& name) override {
    guarded(
        [&] { Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->setName(toUno(name)); });
  }

  void setSheetFont(const std::string& name, double height) override {
    guarded([&] {
      Reference<css::beans::XPropertySet> sheet(sheet_, UNO_QUERY_THROW);
      // Set on the sheet, the property reaches all its cells, those already written too, so this
      // belongs before write(), whose formats would otherwise be overridden.
      sheet->setPropertyValue("CharFontName", Any(toUno(name)));
      sheet->setPropertyValue("CharHeight", Any(static_cast<float>(height)));
    });
  }

  void write(const SheetBlock& block) override {
    std::size_t width = 0;
    // The range written is a rectangle as wide as the longest row: rows of 2, 0 and 3 cells make
    // it 3 wide. With no cells at all there is no valid range, so nothing is sent.
    for (const auto& row : block.rows) width = std::max(width, row.size());
    if (width == 0) return;
    guarded([&] {
      writeTexts(block, width);
      writeFormats(block);
    });
  }

  void setColumnWidths(const std::vector<double>& points) override {
    guarded([&] {
      Reference<css::table::XColumnRowRange> sheet(sheet_, UNO_QUERY_THROW);
      Reference<css::container::XIndexAccess> columns(sheet->getColumns(), UNO_QUERY_THROW);
      // Widths beyond the sheet's last column are ignored, as asking for such a column would
      // throw.
      const auto count = std::min<std::size_t>(points.size(), columns->getCount());
      for (std::size_t c = 0; c < count; ++c) {
        // Written this way round so that a NaN is skipped as well as zero and negative widths.
        if (!(points[c] > 0)) continue;
        Reference<css::beans::XPropertySet> column(columns->getByIndex(static_cast<sal_Int32>(c)),
                                                   UNO_QUERY_THROW);
        // Rounded to the nearest whole unit: 10 points are 352.8 and become 353.
        column->setPropertyValue(
            "Width",
            Any(static_cast<sal_Int32>(std::lround(points[c] * kHundredthsOfAMillimetrePerPoint))));
      }
    });
  }

  void fitPageWidth() override {
    guarded([&] {
      // Scaling belongs to the page style, not the sheet, so the style is looked up by the name
      // the sheet gives. The change holds for any other sheet of the document that uses the same
      // style.
      const auto styleName = Reference<css::beans::XPropertySet>(sheet_, UNO_QUERY_THROW)
                                 ->getPropertyValue("PageStyle");
      Reference<css::style::XStyleFamiliesSupplier> families(document_, UNO_QUERY_THROW);
      Reference<css::container::XNameAccess> pageStyles(
          families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
      Reference<css::beans::XPropertySet> style(
          pageStyles->getByName(styleName.get<rtl::OUString>()), UNO_QUERY_THROW);
      // At most one page across; the 0 for the other direction sets no limit on the number of
      // pages down.
      style->setPropertyValue("ScaleToPagesX", Any(sal_Int16(1)));
      style->setPropertyValue("ScaleToPagesY", Any(sal_Int16(0)));
    });
  }

  void storeToUrl(const std::string& url) override {
    guarded([&] {
      // Writes a copy: unlike storeAsURL, this does not make the URL the document's own location.
      Reference<css::frame::XStorable>(document_, UNO_QUERY_THROW)
          ->storeToURL(toUno(url), Sequence<css::beans::PropertyValue>());
    });
  }

  void close() override {
    if (!document_.is()) return;
    const auto document = std::move(document_);
    sheet_.clear();
    // With `true`, an object that objects to closing at this moment takes over the duty to close
    // the document later.
    guarded([&] { Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true); });
  }

 private:
  void writeTexts(const SheetBlock& block, std::size_t width) {
    // One inner sequence per row. setDataArray() accepts only data of exactly the range's size, so
    // shorter rows are filled up to `width` with empty texts, which also clears what those cells
    // held before. The values are strings, so a text like "007" stays text and does not become a
    // number.
    Sequence<Sequence<Any>> data(static_cast<sal_Int32>(block.rows.size()));
    auto* rows = data.getArray();
    for (std::size_t r = 0; r < block.rows.size(); ++r) {
      rows[r].realloc(static_cast<sal_Int32>(width));
      auto* cells = rows[r].getArray();
      const auto& row = block.rows[r];
      // An empty text leaves its cell empty, as setting it one by one would.
      for (std::size_t c = 0; c < width; ++c)
        cells[c] <<= c < row.size() ? toUno(row[c].text) : rtl::OUString();
    }
    const auto first = static_cast<sal_Int32>(block.firstRow);
    // Inclusive: 3 rows from row 10 end at row 12, and a width of 4 covers columns 0 to 3.
    const auto last = first + static_cast<sal_Int32>(block.rows.size()) - 1;
    Reference<css::sheet::XCellRangeData> range(
        sheet_->getCellRangeByPosition(0, first, static_cast<sal_Int32>(width - 1), last),
        UNO_QUERY_THROW);
    range->setDataArray(data);
  }

  void writeFormats(const SheetBlock& block) {
    // Range addresses carry the sheet's index, so it is asked for once and put into each run.
    const auto sheetIndex = Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)
                                ->getRangeAddress()
                                .Sheet;
    // The document itself is the factory, so that the range collections made below belong to it.
    Reference<css::lang::XMultiServiceFactory> factory(document_, UNO_QUERY_THROW);
    for (const auto& [format, addresses] : formattedRuns(block, sheetIndex)) {
      Reference<css::sheet::XSheetCellRangeContainer> ranges(
          factory->createInstance("com.sun.star.sheet.SheetCellRanges"), UNO_QUERY_THROW);
      // With `true`, ranges that can be joined are merged, such as the same columns in consecutive
      // rows.
      ranges->addRangeAddresses(sequenceOf(addresses), true);
      std::vector<rtl::OUString> names;
      std::vector<Any> values;
      formatProperties(format, names, values);
      // One call sets the whole format on all the collected ranges, however many cells they cover.
      Reference<css::beans::XMultiPropertySet>(ranges, UNO_QUERY_THROW)
          ->setPropertyValues(sequenceOf(names), sequenceOf(values));
    }
  }

  Reference<css::lang::XComponent> document_;
  // The first sheet, fetched once when the document is made; close() lets go of it before the
  // document closes.
  Reference<css::sheet::XSpreadsheet> sheet_;
};

}  // namespace

std::unique_ptr<SpreadsheetDocument> newHiddenSpreadsheet(
    const Reference<uno::XInterface>& desktop) {
  // The constructor does the loading, so a refusal by the office is thrown from here and no object
  // is returned.
  return std::make_unique<UnoSpreadsheet>(desktop);
}

}  // namespace folio::office
