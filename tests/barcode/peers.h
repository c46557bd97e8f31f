#pragma once
// The barcode readers that judge our bar patterns, and the images they read. A pattern is
// drawn as a PGM with a quiet zone of our own choosing (the encoders add none); a drawn
// barcode is rasterised from the rectangles the engine handed to its back-end.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::testing {

// A white page in millimetres, rasterised at `pixelsPerMm`.
class Raster {
 public:
  Raster(double widthMm, double heightMm, double pixelsPerMm);
  void fill(double top, double left, double bottom, double right);
  void writePgm(const std::filesystem::path& path) const;

 private:
  int width_;
  int height_;
  double scale_;
  std::vector<unsigned char> pixels_;
};

// One bar pattern, "1" black, 3 pixels a module, 10 quiet modules each side.
void writePatternPgm(const std::filesystem::path& path, std::string_view pattern);

// zbarimg's reading of one image, restricted to one zbar symbology ("ean13", "code128", ...)
// plus any further -S settings: each symbol's data as raw bytes. The test fails with a clear
// message when zbarimg is missing.
std::vector<std::string> zbarRead(const std::filesystem::path& image, std::string_view symbology,
                                  std::string_view settings = "");

// zxing-cpp's reading (python3-zxing-cpp), for what zbar cannot read: each symbol as
// "<format>:<data bytes>". readAddOn asks for the EAN-5 add-on as well.
std::vector<std::string> zxingRead(const std::filesystem::path& image, bool readAddOn = false);

}  // namespace folio::testing
