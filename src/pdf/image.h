#pragma once
// Images the writer embeds, read from JPEG and TIFF files into what a PDF image XObject needs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folio::pdf {

enum class ImageFilter { None, DCTDecode, FlateDecode, LZWDecode };
enum class ImageColourSpace { DeviceGray, DeviceRGB, DeviceCMYK, Indexed };

struct ImageInfo {
  int width = 0;
  int height = 0;
  int bitsPerComponent = 8;
  int components = 3;  // samples per pixel, 1 for Indexed
  ImageColourSpace colourSpace = ImageColourSpace::DeviceRGB;
  std::string palette;    // Indexed: red, green, blue bytes per entry
  bool inverted = false;  // samples run from white to black (TIFF WhiteIsZero, Adobe CMYK JPEG)
  ImageFilter filter = ImageFilter::None;
  int predictor = 1;  // TIFF horizontal differencing is 2
  double dpiX = 72;   // pixels per inch, for placing an image at its own size
  double dpiY = 72;
  std::string data;  // the stream as it goes into the file
  // The alpha channel, Flate-compressed, one 8-bit sample per pixel: the image's soft mask.
  std::string softMask;
};

// Whether `decodedBytes` of samples can come out of a file of `fileBytes`: no compression a
// logo's file may hold packs more than about a thousand to one, so a header that promises more
// is refused before anything is allocated.
constexpr bool decodedSizeFits(std::uint64_t decodedBytes, std::uint64_t fileBytes) {
  constexpr std::uint64_t kRatio = 1100, kSlack = 1 << 20, kCeiling = 1ull << 30;
  return decodedBytes <= kCeiling && decodedBytes <= kSlack + kRatio * fileBytes;
}

// An image, or why there is none (Windows-1252, e.g. "archivo JPEG truncado").
struct ImageResult {
  std::optional<ImageInfo> image;
  std::string problem;

  static ImageResult fail(std::string problem) { return {std::nullopt, std::move(problem)}; }
};

// By the extension, whatever its case: JPG and JPEG, PNG, TIF and TIFF. Anything else, a file
// that cannot be read, or one whose content is not what its name says or does not decode
// whole, gives no image.
ImageResult readImage(const std::string& path);

// The whole file's bytes. A JPEG is decoded once (libjpeg) to be sure a reader can, then
// embedded as it is; PNG (libpng) and TIFF (libtiff, any compression, strips or tiles) are
// decoded and embedded Flate-compressed, their alpha as a soft mask.
ImageResult parseJpeg(std::string file);
ImageResult parsePng(std::string_view file);
ImageResult parseTiff(std::string_view file);

}  // namespace folio::pdf
