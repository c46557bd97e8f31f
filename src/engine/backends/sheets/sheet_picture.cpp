/*
 * Reads a picture file and returns its bytes, MIME type and size in points, or a message saying
 * why it cannot. readSheetPicture checks the file's kind and size on disk, loads it whole and
 * picks the format by its first bytes, not its extension. PNG, BMP and GIF bytes pass unchanged, a
 * JPEG goes through parseJpeg, and a TIFF is rewritten by tiffToPng. Successful paths end in
 * measured, which reads the final bytes, so measuring must follow any conversion.
 */
#include "engine/backends/sheets/sheet_picture.h"

#include <array>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "pdf/image.h"
#include "pdf/png_library.h"
#include "pdf/tiff_library.h"
#include "platform/codepage.h"
#include "platform/errno_text.h"

namespace folio::engine {
namespace {

using pdf::libpng;
using pdf::libtiff;

constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;

struct Signature {
  std::string_view magic;
  std::string_view mimeType;
  std::size_t minimumSize;  // a header that tells the picture's size
};
// The minimums let measure read fixed offsets unchecked: BMP's height ends at 22 + 4 = 26, GIF's
// at 8 + 2 = 10, and PNG's 33 is the 8-byte signature plus a 25-byte IHDR chunk.
constexpr std::array<Signature, 5> kTaken{{
    {"\x89PNG\r\n\x1A\n", "image/png", 33},
    {"\xFF\xD8", "image/jpeg", 4},
    {"BM", "image/bmp", 26},
    {"GIF87a", "image/gif", 10},
    {"GIF89a", "image/gif", 10},
}};
constexpr std::array<std::string_view, 2> kTiff{"II*\0", "MM\0*"};

// libtiff and libpng speak through handlers of their own; the conversion only needs to know
// that it failed, which the calls' results say.
void quietTiff(const char*, const char*, va_list) {}

// Needs both libraries open: it calls through them without asking again.
std::optional<std::string> tiffToPng(const std::string& hostPath) {
  libtiff()->TIFFSetErrorHandler(quietTiff);
  libtiff()->TIFFSetWarningHandler(quietTiff);
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(libtiff()->TIFFOpen(hostPath.c_str(), "r"),
                                              libtiff()->TIFFClose);
  if (!tiff) return std::nullopt;
  std::uint32_t width = 0, height = 0;
  libtiff()->TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  libtiff()->TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  // A logo, not a poster: the decoded pixels stay well within memory.
  constexpr std::uint64_t kMaxPixels = 40'000'000;
  // A missing tag leaves its zero and stops here. The product is taken in 64 bits, as 65536 x
  // 65536 would wrap to 0 in 32 and pass the limit.
  if (width == 0 || height == 0 || std::uint64_t{width} * height > kMaxPixels) return std::nullopt;
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
  if (!libtiff()->TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(),
                                            ORIENTATION_TOPLEFT, 0))
    return std::nullopt;

  png_structp png =
      libpng()->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? libpng()->png_create_info_struct(png) : nullptr;
  if (!info) {
    libpng()->png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  std::string out;
  // png_jmpbuf(png), through the library as opened.
  if (setjmp(*libpng()->png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf)))) {
    libpng()->png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  libpng()->png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        static_cast<std::string*>(libpng()->png_get_io_ptr(p))
            ->append(reinterpret_cast<char*>(data), size);
      },
      nullptr);
  libpng()->png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  libpng()->png_write_info(png, info);
  // TIFFReadRGBAImage packs each pixel as A B G R from the high byte down: R G B A in memory
  // on a little-endian machine, which is PNG's order; a big-endian one swaps.
  if constexpr (std::endian::native == std::endian::big) {
    libpng()->png_set_swap_alpha(png);
    libpng()->png_set_bgr(png);
  }
  for (std::uint32_t y = 0; y < height; ++y)
    libpng()->png_write_row(
        png, reinterpret_cast<png_bytep>(&raster[static_cast<std::size_t>(y) * width]));
  libpng()->png_write_end(png, nullptr);
  libpng()->png_destroy_write_struct(&png, &info);
  return out;
}

// The caller guarantees that at + size lies within bytes and that size is at most 4. The bytes 01
// 2C give 1 << 8 | 0x2C = 300; the unsigned cast keeps a byte from 0x80 up from being
// sign-extended over the higher bits.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Pixels {
  double width = 0, height = 0;
  double dpiX = 96, dpiY = 96;
};

// A PNG's IHDR, and its pHYs when that counts pixels per metre.
Pixels pngPixels(std::string_view png) {
  Pixels pixels{double(bigEndian(png, 16, 4)), double(bigEndian(png, 20, 4))};
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = bigEndian(png, at, 4);
    const std::string_view type = png.substr(at + 4, 4);
    // pHYs must come before the first IDAT, so the walk can stop there. The 12 is a chunk's
    // length, type and CRC fields; a chunk that claims more than the file holds ends the walk with
    // what was found so far.
    if (type == "IDAT" || at + 12 + length > png.size()) break;
    if (type == "pHYs" && length >= 9 && png[at + 16] == 1) {
      // 3780 pixels per metre x 0.0254 = 96.012 dots per inch.
      pixels.dpiX = bigEndian(png, at + 8, 4) * 0.0254;
      pixels.dpiY = bigEndian(png, at + 12, 4) * 0.0254;
    }
    at += 12 + std::size_t(length);
  }
  return pixels;
}

// A JPEG's frame header, and its JFIF density in dots per inch or per centimetre.
Pixels jpegPixels(std::string_view jpeg) {
  Pixels pixels;
  for (std::size_t at = 2; at + 4 <= jpeg.size();) {
    const std::uint32_t marker = bigEndian(jpeg, at, 2);
    const std::uint32_t length = bigEndian(jpeg, at + 2, 2);
    // After start of scan (FFDA) comes compressed data, not segments with a length, so the walk
    // cannot go on past it.
    if ((marker & 0xFF00) != 0xFF00 || marker == 0xFFDA || at + 2 + length > jpeg.size()) break;
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range of the
    // frame headers but hold no picture size.
    const bool frame =
        (marker & 0xFFF0) == 0xFFC0 && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
    // Height comes before width, after the marker, the length and a byte of precision; a length of
    // 7 is the least that covers both.
    if (frame && length >= 7) {
      pixels.height = bigEndian(jpeg, at + 5, 2);
      pixels.width = bigEndian(jpeg, at + 7, 2);
    }
    if (marker == 0xFFE0 && length >= 14) {
      const int units = static_cast<unsigned char>(jpeg[at + 11]);
      // Unit 0 gives only an aspect ratio, so the default of 96 stays; 118 per centimetre become
      // 118 x 2.54 = 299.72 per inch.
      const double perUnit = units == 1 ? 1 : units == 2 ? 2.54 : 0;
      if (perUnit > 0) {
        pixels.dpiX = bigEndian(jpeg, at + 12, 2) * perUnit;
        pixels.dpiY = bigEndian(jpeg, at + 14, 2) * perUnit;
      }
    }
    at += 2 + std::size_t(length);
  }
  return pixels;
}

void measure(SheetPicture& picture) {
  const std::string_view bytes = picture.bytes;
  Pixels pixels;
  if (picture.mimeType == "image/png") pixels = pngPixels(bytes);
  if (picture.mimeType == "image/jpeg") pixels = jpegPixels(bytes);
  if (picture.mimeType == "image/bmp")
    pixels = {double(littleEndian(bytes, 18, 4)), double(littleEndian(bytes, 22, 4))};
  if (picture.mimeType == "image/gif")
    pixels = {double(littleEndian(bytes, 6, 2)), double(littleEndian(bytes, 8, 2))};
  // A file may state a density of 0, which would divide by zero below. At the default, 300 pixels
  // come to 300 x 72 / 96 = 225 points.
  if (!(pixels.dpiX > 0)) pixels.dpiX = 96;
  if (!(pixels.dpiY > 0)) pixels.dpiY = 96;
  picture.widthPoints = pixels.width * 72 / pixels.dpiX;
  picture.heightPoints = pixels.height * 72 / pixels.dpiY;
}

PictureResult measured(SheetPicture picture) {
  measure(picture);
  return {std::move(picture), {}};
}

}  // namespace

PictureResult readSheetPicture(const std::string& hostPath) {
  std::error_code error;
  const auto status = std::filesystem::status(hostPath, error);
  if (error) {
    return {std::nullopt, "no se pudo abrir (" + platform::utf8ToAnsi(error.message()) + ")"};
  }
  // A folder, a device or a pipe is no picture, and reading one might never end.
  if (!std::filesystem::is_regular_file(status)) return {std::nullopt, "no es un archivo"};
  if (std::filesystem::file_size(hostPath, error) > kMaxPictureBytes)
    return {std::nullopt, "pasa de 64 MB"};
  std::ifstream in(hostPath, std::ios::binary);
  if (!in)
    return {std::nullopt, std::string("no se pudo abrir (") + platform::errnoText(errno) + ")"};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const Signature& taken : kTaken) {
    if (!bytes.starts_with(taken.magic)) continue;
    if (bytes.size() < taken.minimumSize) return {std::nullopt, "archivo truncado"};
    // A JPEG is walked to its end, so that a cut-short one is not embedded as if whole.
    if (taken.mimeType == "image/jpeg") {
      // bytes is moved from here, so it must be filled again from the result before it is
      // measured.
      pdf::ImageResult jpeg = pdf::parseJpeg(std::move(bytes));
      if (!jpeg.image) return {std::nullopt, jpeg.problem};
      bytes = std::move(jpeg.image->data);
    }
    return measured({std::move(bytes), taken.mimeType});
  }
  for (std::string_view magic : kTiff) {
    if (!bytes.starts_with(magic)) continue;
    if (!libtiff() || !libpng()) {
      const std::string& why = libtiff() ? libpng().problem() : libtiff().problem();
      return {std::nullopt, "archivo TIFF ilegible (" + platform::utf8ToAnsi(why) + ")"};
    }
    // Reads the file again by its path; the bytes loaded above served only to recognise it.
    std::optional<std::string> png = tiffToPng(hostPath);
    if (!png) return {std::nullopt, "archivo TIFF ilegible"};
    return measured({std::move(*png), "image/png"});
  }
  return {std::nullopt, "no es una imagen PNG, JPEG, BMP, GIF ni TIFF"};
}

}  // namespace folio::engine
