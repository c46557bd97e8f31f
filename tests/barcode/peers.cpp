/*
 * Turns bar patterns and rectangles into greyscale images and asks two outside readers, zbarimg
 * and zxing-cpp, what they see in them. Raster holds the page in memory and writes it as a PGM
 * file; the readers then get that file's path on a shell command line. Both go through run, which
 * gives back exit status and output, and lines, which cuts the output into one string per symbol.
 * A missing or failing reader is recorded as a non-fatal test failure, so the calling test carries
 * on with whatever was returned.
 */
#include "barcode/peers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace folio::testing {
namespace {

// A status of -1 means no exit code was obtained: the pipe did not open, or the command did not
// exit normally.
struct Run {
  int status = -1;
  std::string out;
};

Run run(const std::string& command) {
  Run result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A final newline adds no empty entry and empty text gives an empty list, but a blank line in the
// middle is kept: "a\n\nb" gives "a", "", "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

}  // namespace

// Sizes round up so that a part pixel at the right or bottom edge still has room. pixels_ is sized
// from width_ and height_, so it must stay declared after them.
Raster::Raster(double widthMm, double heightMm, double pixelsPerMm)
    : width_(static_cast<int>(std::ceil(widthMm * pixelsPerMm))),
      height_(static_cast<int>(std::ceil(heightMm * pixelsPerMm))),
      scale_(pixelsPerMm),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 255) {}

void Raster::fill(double top, double left, double bottom, double right) {
  // A pixel is black when its centre lies inside the rectangle, so adjacent modules meet
  // without gaps or overlaps.
  const auto from = [&](double mm) { return static_cast<int>(std::lround(mm * scale_)); };
  // The end pixel is excluded and the page clips the rest. At 12 pixels a mm, a bar from 30 to
  // 30.338667 mm rounds to 360 and 364 and blackens columns 360 to 363.
  for (int y = std::max(0, from(top)); y < std::min(height_, from(bottom)); ++y)
    for (int x = std::max(0, from(left)); x < std::min(width_, from(right)); ++x)
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
              static_cast<std::size_t>(x)] = 0;
}

void Raster::writePgm(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary);
  // The zxing script splits off exactly these three header lines, so a comment or an extra line
  // here would break it.
  out << "P5\n" << width_ << ' ' << height_ << "\n255\n";
  out.write(reinterpret_cast<const char*>(pixels_.data()),
            static_cast<std::streamsize>(pixels_.size()));
}

void writePatternPgm(const std::filesystem::path& path, std::string_view pattern) {
  constexpr double kQuiet = 10;
  constexpr double kHeight = 40;
  // One "millimetre" stands for one module here: 95 modules give (95 + 20) * 3 = 345 pixels across
  // and 60 * 3 = 180 down.
  Raster raster(static_cast<double>(pattern.size()) + 2 * kQuiet, kHeight + 2 * kQuiet, 3);
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] == '1')
      raster.fill(kQuiet, kQuiet + static_cast<double>(i), kQuiet + kHeight,
                  kQuiet + static_cast<double>(i) + 1);
  raster.writePgm(path);
}

std::vector<std::string> zbarRead(const std::filesystem::path& image, std::string_view symbology,
                                  std::string_view settings) {
  if (run("command -v zbarimg >/dev/null 2>&1").status != 0) {
    ADD_FAILURE() << "zbarimg is not installed (Debian package zbar-tools)";
    return {};
  }
  // Everything is disabled first, then one symbology enabled; settings come last so that they add
  // to that choice.
  const Run r = run("zbarimg --nodbus --raw -q -Sdisable -S" + std::string(symbology) + ".enable " +
                    std::string(settings) + " " + quoted(image) + " 2>/dev/null");
  // zbarimg exits 4 when it found no symbol; that is an answer, not a failure of the peer.
  if (r.status != 0 && r.status != 4) ADD_FAILURE() << "zbarimg failed with status " << r.status;
  return lines(r.out);
}

std::vector<std::string> zxingRead(const std::filesystem::path& image, bool readAddOn) {
  static constexpr const char* kScript =
      "import sys\n"
      "try:\n"
      "    import numpy, zxingcpp\n"
      "except ImportError:\n"
      "    sys.exit(3)\n"
      "data = open(sys.argv[1], 'rb').read().split(b'\\n', 3)\n"
      "w, h = map(int, data[1].split())\n"
      "img = numpy.frombuffer(data[3], dtype=numpy.uint8).reshape(h, w)\n"
      "modes = zxingcpp.EanAddOnSymbol\n"
      "addon = modes.Read if sys.argv[2] == '1' else modes.Ignore\n"
      "for r in zxingcpp.read_barcodes(img, try_rotate=False, ean_add_on_symbol=addon):\n"
      "    sys.stdout.buffer.write(r.format.name.encode() + b':' + bytes(r.bytes) + b'\\n')\n";
  const std::filesystem::path script = image.parent_path() / "zxing_read.py";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before Python opens it.
  std::ofstream(script) << kScript;
  const Run r = run("/usr/bin/python3 " + quoted(script) + " " + quoted(image) + " " +
                    (readAddOn ? "1" : "0") + " 2>&1");
  // Status 3 is the script's own signal for a failed import; other errors arrive with their
  // traceback, since stderr is merged into the output.
  if (r.status == 3) {
    ADD_FAILURE() << "zxing-cpp's Python module is missing (Debian package python3-zxing-cpp)";
    return {};
  }
  if (r.status != 0) ADD_FAILURE() << "zxing-cpp reader failed: " << r.out;
  return lines(r.out);
}

}  // namespace folio::testing
