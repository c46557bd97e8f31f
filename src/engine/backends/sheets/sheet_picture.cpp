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
      pdf::ImageResult jpeg = pdf::parseJpeg(std::move(bytes));
      if (!jpeg.image) return {std::nullopt, jpeg.problem};
      bytes = std::move(jpeg.image->data);
    }
    return {SheetPicture{std::move(bytes), taken.mimeType}, {}};
  }
  for (std::string_view magic : kTiff) {
    if (!bytes.starts_with(magic)) continue;
    if (!libtiff() || !libpng()) {
      const std::string& why = libtiff() ? libpng().problem() : libtiff().problem();
      return {std::nullopt, "archivo TIFF ilegible (" + platform::utf8ToAnsi(why) + ")"};
    }
    std::optional<std::string> png = tiffToPng(hostPath);
    if (!png) return {std::nullopt, "archivo TIFF ilegible"};
    return {SheetPicture{std::move(*png), "image/png"}, {}};
  }
  return {std::nullopt, "no es una imagen PNG, JPEG, BMP, GIF ni TIFF"};
}

}  // namespace folio::engine
