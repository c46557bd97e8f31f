#include "support/report_generator.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace folio::bench {
namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// Customer names in CP850: \xA4 n-tilde, \x82 e-acute, \xA0 a-acute, \x81 u-umlaut, \xA2 o-acute.
constexpr std::array<std::string_view, 8> kNames = {
    "Pe\xA4" "a y C\xA1" "a.",  "Mu\xA4" "oz Hnos.",   "L\xA0" "cteos del Sur",
    "Ferreter\xA1" "a G\x81" "emes", "Caf\x82 Se\xA4" "orial", "\xE0ptica \xB5vila",
    "Panader\xA1" "a La Ni\xA4" "a", "Electr\xA2" "nica N\xA3\xA4" "ez"};

// A 66-line form: 65 lines, and the form feed on the 66th.
constexpr int kLinesPerPage = 66;

// The size codes of the report's own print and of its condensed lines: 12 and 7 points for 80
// columns (printed at width 80), 7 and 6 for wider reports (printed at width 140).
char normalSize(int columns) { return columns > 80 ? '\x0F' : '\x12'; }
char condensedSize(int columns) { return columns > 80 ? '\x14' : '\x0F'; }

void pageHeader(std::string& out, int columns, int page) {
  // Size and bold apply to the whole line they are in effect at its CR: bold is set before
  // the title and cleared after it.
  out += "\x13" "DISTRIBUIDORA EL \xB5GUILA S.A." "\r\n\x13";
  out += '\xC9';
  out.append(static_cast<size_t>(columns - 2), '\xCD');
  out += "\xBB\r\n";
  char title[160];
  std::snprintf(title, sizeof title, "\xBA LISTADO DE FACTURAS - P\xA0GINA %-6d", page);
  std::string line(title);
  line.resize(static_cast<size_t>(columns - 1), ' ');
  out += line + "\xBA\r\n";
  out += '\xC8';
  out.append(static_cast<size_t>(columns - 2), '\xCD');
  out += "\xBC\r\n";
}

void detailLine(std::string& out, Random& random, int columns, int number) {
  char line[200];
  int n = std::snprintf(line, sizeof line, " %8d  %02d/%02d/2026  %-24s %12d.%02d  %s", number,
                        1 + random.below(28), 1 + random.below(12),
                        kNames[static_cast<size_t>(random.below(8))].data(), random.below(999999),
                        random.below(100), random.below(5) == 0 ? "Vencida" : "Al d\xA1" "a");
  std::string text(line, static_cast<size_t>(n));
  if (columns > 80) text.append(static_cast<size_t>(columns - 80), '.');
  text.resize(static_cast<size_t>(columns), ' ');
  out += text;
  out += "\r\n";
}

}  // namespace

std::string generateReport(const ReportShape& shape) {
  Random random(shape.seed);
  std::string out;
  out.reserve(shape.bytes + 4096);
  int page = 1, number = 1000;
  while (out.size() < shape.bytes) {
    pageHeader(out, shape.columns, page);
    for (int line = 5; line < kLinesPerPage; ++line) {
      int pick = random.below(100);
      if (pick == 0) {
        out += condensedSize(shape.columns);
        out += "  resumen condensado de la l\xA1" "nea anterior" "\r\n";
        out += normalSize(shape.columns);
      } else if (pick == 1 && shape.barcodes) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%012d", number);
        out += std::string("\x15") + digits + "\x15\r\n";  // EAN-13
      } else if (pick == 3 && shape.barcodes) {
        char code[16];
        std::snprintf(code, sizeof code, "FAC-%d", number);
        out += std::string("\x18") + code + "\x18\r\n";  // Code 39
      } else if (pick == 2) {
        out += " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 subtotal \xC4\xC4\xC4\xC4\xC4\r\n";
      } else {
        detailLine(out, random, shape.columns, number++);
      }
    }
    out += '\x0C';
    ++page;
  }
  return out;
}

}  // namespace folio::bench
