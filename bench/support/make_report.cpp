// make_report FILE MEGABYTES [COLUMNS] [SEED] [BARCODES: 1, or 0 for none]
#include <cstdio>
#include <cstdlib>

#include "support/report_generator.h"

// Builds a ReportShape from the arguments, generates the whole report in memory and writes it out
// in one call. Returns 2 when arguments are missing and 1 when the file can't be written.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_report FILE MEGABYTES [COLUMNS] [SEED] [BARCODES]\n");
    return 2;
  }
  folio::bench::ReportShape shape;
  // Fractions work: 0.5 asks for 524288 bytes, and the generator still finishes the page it is on.
  shape.bytes = static_cast<std::size_t>(std::atof(argv[2]) * 1024 * 1024);
  if (argc > 3) shape.columns = std::atoi(argv[3]);
  if (argc > 4) shape.seed = std::strtoull(argv[4], nullptr, 10);
  if (argc > 5) shape.barcodes = std::atoi(argv[5]) != 0;
  std::string report = folio::bench::generateReport(shape);
  std::FILE* out = std::fopen(argv[1], "wb");
  // The close is tested too, since buffered bytes may fail to be written only then.
  if (!out || std::fwrite(report.data(), 1, report.size(), out) != report.size() ||
      std::fclose(out)) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
