#pragma once
// Realistic DOS reports for measuring: CP850 text with accented letters and box drawing, CR LF
// lines, 66-line pages ended by FF, a bold title on every page, occasional condensed lines and
// EAN-13 and Code 39 barcode fields. The same seed always gives the same bytes.
#include <cstdint>
#include <string>

namespace folio::bench {

struct ReportShape {
  std::uint64_t seed = 1;
  std::size_t bytes = 1 << 20;  // about this many, whole lines
  int columns = 80;             // 80, or 132 (printed at width 140)
  bool barcodes = true;
};

std::string generateReport(const ReportShape& shape);

}  // namespace folio::bench
