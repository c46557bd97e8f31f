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

constexpr int kLinesPerPage = 66;

void pageHeader(std::string& out, int columns, int page) {
  out += "\x13" "DISTRIBUIDORA EL \xB5GUILA S.A." "\x13\r\n";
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
        out += "\x0F" "  resumen condensado de la l\xA1" "nea anterior" "\x12\r\n";
      } else if (pick == 1 && shape.barcodes) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%012d", number);
        out += std::string("\x15") + digits + "\x15\r\n";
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
