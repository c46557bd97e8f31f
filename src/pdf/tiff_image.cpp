// TIFF files are taken apart: the first image's strips are copied into the PDF stream. The
// samples must be what a PDF image holds as they are (chunky, 1 to 8 bits, grey, RGB, CMYK or
// a palette); compressed data is passed on only where a PDF filter reads it as one piece.
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/image.h"
#include "platform/ansi_text.h"

namespace folio::pdf {
namespace {

enum Tag : unsigned {
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kFillOrder = 266,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanarConfig = 284,
  kResolutionUnit = 296,
  kPredictor = 317,
  kColorMap = 320,
  kTileWidth = 322,
  kExtraSamples = 338,
};

enum Compression : unsigned { kNone = 1, kLzw = 5, kAdobeDeflate = 8, kDeflate = 32946 };
enum Photometric : unsigned {
  kWhiteIsZero = 0,
  kBlackIsZero = 1,
  kRgb = 2,
  kPalette = 3,
  kSeparated = 5
};

// Field types by their size in bytes; 0 for the ones this reader has no use for.
constexpr unsigned kTypeSize[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

class TiffFile {
 public:
  explicit TiffFile(std::string_view bytes) : bytes_(bytes) {}

  bool header() {
    if (bytes_.size() < 8) return false;
    if (bytes_.starts_with("II"))
      bigEndian_ = false;
    else if (bytes_.starts_with("MM"))
      bigEndian_ = true;
    else
      return false;
    return u16(2) == 42;
  }
  std::uint64_t firstDirectory() const { return u32(4); }
  bool inside(std::uint64_t at, std::uint64_t n) const {
    return at <= bytes_.size() && bytes_.size() - at >= n;
  }
  unsigned u16(std::uint64_t at) const {
    unsigned a = byte(at), b = byte(at + 1);
    return bigEndian_ ? a << 8 | b : b << 8 | a;
  }
  std::uint32_t u32(std::uint64_t at) const {
    std::uint32_t a = u16(at), b = u16(at + 2);
    return bigEndian_ ? a << 16 | b : b << 16 | a;
  }
  unsigned byte(std::uint64_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view slice(std::uint64_t at, std::uint64_t n) const { return bytes_.substr(at, n); }

 private:
  std::string_view bytes_;
  bool bigEndian_ = false;
};

// One directory entry: its values, read where they lie (in the entry or at its offset).
struct Field {
  unsigned type = 0;
  std::uint32_t count = 0;
  std::uint64_t at = 0;  // where the first value lies

  unsigned size() const { return type < std::size(kTypeSize) ? kTypeSize[type] : 0; }
  std::uint32_t value(const TiffFile& tiff, std::uint32_t index) const {
    std::uint64_t where = at + std::uint64_t{index} * size();
    switch (type) {
      case 1:
      case 7:
        return tiff.byte(where);
      case 3:
        return tiff.u16(where);
      case 4:
      case 5:
        return tiff.u32(where);  // a rational's numerator
      default:
        return 0;
    }
  }
  double rational(const TiffFile& tiff) const {
    if (type != 5) return value(tiff, 0);
    std::uint32_t denominator = tiff.u32(at + 4);
    return denominator ? static_cast<double>(tiff.u32(at)) / denominator : 0;
  }
};

struct Directory {
  Field fields[kExtraSamples + 1 - kImageWidth];
  bool present[kExtraSamples + 1 - kImageWidth] = {};

  const Field* find(unsigned tag) const {
    if (tag < kImageWidth || tag > kExtraSamples || !present[tag - kImageWidth]) return nullptr;
    return &fields[tag - kImageWidth];
  }
};

bool readDirectory(const TiffFile& tiff, Directory& dir) {
  std::uint64_t at = tiff.firstDirectory();
  if (!tiff.inside(at, 2)) return false;
  unsigned entries = tiff.u16(at);
  if (!tiff.inside(at + 2, std::uint64_t{entries} * 12)) return false;
  for (unsigned i = 0; i < entries; ++i) {
    std::uint64_t entry = at + 2 + std::uint64_t{i} * 12;
    unsigned tag = tiff.u16(entry);
    if (tag < kImageWidth || tag > kExtraSamples) continue;
    Field field{tiff.u16(entry + 2), tiff.u32(entry + 4), entry + 8};
    std::uint64_t bytes = std::uint64_t{field.count} * field.size();
    if (bytes > 4) field.at = tiff.u32(entry + 8);
    if (field.size() == 0 || field.count == 0 || !tiff.inside(field.at, bytes)) continue;
    dir.fields[tag - kImageWidth] = field;
    dir.present[tag - kImageWidth] = true;
  }
  return true;
}

std::uint32_t number(const TiffFile& tiff, const Directory& dir, unsigned tag,
                     std::uint32_t absent) {
  const Field* field = dir.find(tag);
  return field ? field->value(tiff, 0) : absent;
}

double dpi(const TiffFile& tiff, const Directory& dir, unsigned tag, unsigned unit) {
  const Field* field = dir.find(tag);
  double value = field ? field->rational(tiff) : 0;
  if (value <= 0 || unit == 1) return 72;  // no resolution, or one without a unit
  return unit == 3 ? value * 2.54 : value;
}

// The colour space from the photometric interpretation; a problem text when there is none.
std::string colourSpace(const TiffFile& tiff, const Directory& dir, ImageInfo& info) {
  unsigned photometric = number(tiff, dir, kPhotometric, kBlackIsZero);
  unsigned samples = info.components;
  if (dir.find(kExtraSamples)) return "TIFF con canal alfa";
  switch (photometric) {
    case kWhiteIsZero:
    case kBlackIsZero:
      if (samples != 1) break;
      info.colourSpace = ImageColourSpace::DeviceGray;
      info.inverted = photometric == kWhiteIsZero;
      return {};
    case kRgb:
      if (samples != 3) break;
      info.colourSpace = ImageColourSpace::DeviceRGB;
      return {};
    case kSeparated:
      if (samples != 4) break;
      info.colourSpace = ImageColourSpace::DeviceCMYK;
      return {};
    case kPalette: {
      const Field* map = dir.find(kColorMap);
      std::uint32_t entries = 1u << info.bitsPerComponent;
      if (samples != 1 || !map || map->type != 3 || map->count < 3 * entries) break;
      info.colourSpace = ImageColourSpace::Indexed;
      info.palette.reserve(3 * entries);
      for (std::uint32_t i = 0; i < entries; ++i)
        for (std::uint32_t channel = 0; channel < 3; ++channel)
          info.palette += static_cast<char>(map->value(tiff, channel * entries + i) >> 8);
      return {};
    }
  }
  return "TIFF con modelo de color " + std::to_string(photometric) + " y " +
         std::to_string(samples) +
         " muestras por píxel"_ansi;
}

}  // namespace

ImageResult parseTiff(std::string_view file) {
  TiffFile tiff(file);
  Directory dir;
  if (!tiff.header()) return ImageResult::fail("no es un archivo TIFF");
  if (!readDirectory(tiff, dir))
    return ImageResult::fail(
        "archivo TIFF dañado"_ansi);

  ImageInfo info;
  info.width = static_cast<int>(number(tiff, dir, kImageWidth, 0));
  info.height = static_cast<int>(number(tiff, dir, kImageLength, 0));
  info.bitsPerComponent = static_cast<int>(number(tiff, dir, kBitsPerSample, 1));
  info.components = static_cast<int>(number(tiff, dir, kSamplesPerPixel, 1));
  const Field* offsets = dir.find(kStripOffsets);
  const Field* counts = dir.find(kStripByteCounts);
  if (info.width <= 0 || info.height <= 0 || !offsets || !counts)
    return dir.find(kTileWidth) ? ImageResult::fail("TIFF en mosaicos")
                                : ImageResult::fail("TIFF sin tamaño o sin franjas"_ansi);
  int bits = info.bitsPerComponent;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8)
    return ImageResult::fail("TIFF de " + std::to_string(bits) + " bits por muestra");
  if (const Field* perSample = dir.find(kBitsPerSample))
    for (std::uint32_t i = 1; i < perSample->count; ++i)
      if (perSample->value(tiff, i) != static_cast<unsigned>(bits))
        return ImageResult::fail("TIFF con muestras de tamaños distintos"_ansi);
  if (info.components > 1 && number(tiff, dir, kPlanarConfig, 1) != 1)
    return ImageResult::fail("TIFF con planos de color separados");
  if (number(tiff, dir, kFillOrder, 1) != 1)
    return ImageResult::fail("TIFF con orden de bits invertido");
  if (std::string problem = colourSpace(tiff, dir, info); !problem.empty())
    return ImageResult::fail(problem);
  if (info.colourSpace == ImageColourSpace::Indexed) info.components = 1;

  unsigned unit = number(tiff, dir, kResolutionUnit, 2);
  info.dpiX = dpi(tiff, dir, kXResolution, unit);
  info.dpiY = dpi(tiff, dir, kYResolution, unit);

  unsigned compression = number(tiff, dir, kCompression, kNone);
  std::uint32_t strips = offsets->count;
  if (counts->count != strips)
    return ImageResult::fail(
        "tabla de franjas TIFF dañada"_ansi);
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < strips; ++i) total += counts->value(tiff, i);
  std::uint64_t rowBytes = (std::uint64_t{static_cast<unsigned>(info.width)} *
                                static_cast<unsigned>(info.components) * bits +
                            7) /
                           8;
  std::uint64_t expected = rowBytes * static_cast<unsigned>(info.height);

  if (compression == kNone) {
    if (total < expected) return ImageResult::fail("archivo TIFF truncado");
  } else if (compression == kLzw || compression == kAdobeDeflate || compression == kDeflate) {
    // Each strip is a stream of its own; only a single one reads as one PDF stream.
    if (strips != 1) return ImageResult::fail("TIFF comprimido en más de una franja"_ansi);
    info.filter = compression == kLzw ? ImageFilter::LZWDecode : ImageFilter::FlateDecode;
    info.predictor = static_cast<int>(number(tiff, dir, kPredictor, 1));
    if (info.predictor != 1 && info.predictor != 2)
      return ImageResult::fail("TIFF con predictor de coma flotante");
    expected = total;
  } else {
    return ImageResult::fail(
        "TIFF con compresión "_ansi +
        std::to_string(compression));
  }

  info.data.reserve(expected);
  for (std::uint32_t i = 0; i < strips && info.data.size() < expected; ++i) {
    std::uint64_t at = offsets->value(tiff, i);
    std::uint64_t n = counts->value(tiff, i);
    if (!tiff.inside(at, n)) return ImageResult::fail("archivo TIFF truncado");
    info.data.append(tiff.slice(at, std::min<std::uint64_t>(n, expected - info.data.size())));
  }
  return {std::move(info), {}};
}

}  // namespace folio::pdf
