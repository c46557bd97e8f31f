// TIFF logos, decoded by libtiff from the file's bytes: any compression, strips or tiles. What a
// PDF image holds as it is (grey, RGB, CMYK or a palette of 1 to 8 bits, pixel by pixel) keeps
// its samples; anything else is taken as libtiff's RGBA. Both go in Flate-compressed, an alpha
// channel as the soft mask. The size the header promises is checked against the file's before
// anything is allocated.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pdf/flate.h"
#include "pdf/image.h"
#include "pdf/samples.h"
#include "pdf/tiff_library.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"

namespace folio::pdf {
namespace {

// libtiff reads through these from the bytes in memory.
struct Memory {
  std::string_view bytes;
  toff_t at = 0;
};

// Copies no more than what is left and returns that count, so a read at or past the end gives 0
// and libtiff sees a short read. With 10 bytes, a position of 8 and a request for 4, it returns 2.
tsize_t readMemory(thandle_t handle, tdata_t buffer, tsize_t size) {
  auto* m = static_cast<Memory*>(handle);
  const toff_t left = m->at < m->bytes.size() ? m->bytes.size() - m->at : 0;
  const toff_t n = std::min<toff_t>(left, static_cast<toff_t>(size));
  std::memcpy(buffer, m->bytes.data() + m->at, n);
  m->at += n;
  return static_cast<tsize_t>(n);
}
tsize_t writeNothing(thandle_t, tdata_t, tsize_t) { return 0; }
// The new position is not held to the file's size; readMemory treats one beyond the end as having
// nothing left.
toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
  auto* m = static_cast<Memory*>(handle);
  const toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes.size() : 0;
  m->at = base + offset;
  return m->at;
}
int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<Memory*>(handle)->bytes.size(); }
// Returning 0 tells libtiff that there is no mapping, so it goes through readMemory instead.
int mapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNothing(thandle_t, tdata_t, toff_t) {}

// libtiff's complaints, kept for the line on stderr instead of going there themselves.
thread_local std::string lastError;
// Each message replaces the one before, so damaged() reports the latest, cut to 255 characters by
// the buffer.
void keepError(const char*, const char* format, va_list arguments) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, arguments);
  lastError = text;
}
void ignoreWarning(const char*, const char*, va_list) {}

std::string damaged() {
  return "archivo TIFF dañado"_ansi + (lastError.empty() ? std::string() : " (" + lastError + ")");
}

// The initial values stand wherever a tag lookup writes nothing. extraKinds points to memory that
// libtiff owns, so it may be used only while the TIFF is open.
struct Layout {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
  std::uint16_t planar = PLANARCONFIG_CONTIG, extra = 0, inks = INKSET_CMYK;
  std::uint16_t* extraKinds = nullptr;
};

// The colour space of samples PDF takes as they are; false for those that need libtiff's RGBA.
bool nativeColour(TIFF* tiff, const Layout& l, ImageInfo& info) {
  // Each refusal in this function comes before the first write to info, so readRgba starts from an
  // untouched one.
  if (libtiff()->TIFFIsTiled(tiff) || l.planar != PLANARCONFIG_CONTIG || l.extra > 1) return false;
  if (l.bits != 1 && l.bits != 2 && l.bits != 4 && l.bits != 8) return false;
  // setSamples splits alpha off by whole bytes, so a picture with alpha must have 8-bit samples to
  // stay native.
  if (l.extra == 1 && l.bits != 8) return false;
  const int colours = l.samples - l.extra;
  switch (l.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      if (colours != 1) return false;
      info.colourSpace = ImageColourSpace::DeviceGray;
      // The samples keep their stored values; only this flag records that 0 means white.
      info.inverted = l.photometric == PHOTOMETRIC_MINISWHITE;
      break;
    case PHOTOMETRIC_RGB:
      if (colours != 3) return false;
      info.colourSpace = ImageColourSpace::DeviceRGB;
      break;
    case PHOTOMETRIC_SEPARATED:
      if (colours != 4 || l.extra != 0 || l.inks != INKSET_CMYK) return false;
      info.colourSpace = ImageColourSpace::DeviceCMYK;
      break;
    case PHOTOMETRIC_PALETTE: {
      std::uint16_t *red, *green, *blue;
      if (colours != 1 || l.extra != 0 ||
          !libtiff()->TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        return false;
      info.colourSpace = ImageColourSpace::Indexed;
      // A palette has one entry for each value a sample can take: 4 bits give 16 entries, 48 bytes
      // in red, green, blue order. TIFF stores them as 16-bit numbers, and the shift keeps the
      // high byte, so 0xFFFF becomes 255.
      for (std::uint32_t i = 0; i < (1u << l.bits); ++i)
        for (const std::uint16_t* channel : {red, green, blue})
          info.palette += static_cast<char>(channel[i] >> 8);
      break;
    }
    default: return false;
  }
  info.components = colours;
  info.bitsPerComponent = l.bits;
  return true;
}

// Row by row, as stored; an alpha sample, premultiplied or not, split off as the soft mask.
std::string readRows(TIFF* tiff, const Layout& l, ImageInfo& info) {
  // Rows are packed and padded to whole bytes: 10 pixels of one 1-bit sample take 2 bytes. The
  // buffer keeps that padding.
  const tmsize_t rowBytes = libtiff()->TIFFScanlineSize(tiff);
  if (rowBytes <= 0) return damaged();
  std::string pixels(static_cast<std::size_t>(rowBytes) * l.height, '\0');
  for (std::uint32_t row = 0; row < l.height; ++row) {
    char* at = pixels.data() + static_cast<std::size_t>(row) * rowBytes;
    if (libtiff()->TIFFReadScanline(tiff, at, row, 0) < 0) return damaged();
  }
  // PDF applies the soft mask to the colours itself, so colours already multiplied by alpha must
  // be divided by it first, or they would be darkened twice. The step counts samples as bytes,
  // which holds because nativeColour accepts alpha at 8 bits only.
  if (l.extra == 1 && l.extraKinds && l.extraKinds[0] == EXTRASAMPLE_ASSOCALPHA) {
    for (std::size_t at = 0; at + l.samples <= pixels.size(); at += l.samples) {
      const unsigned alpha = static_cast<unsigned char>(pixels[at + l.samples - 1]);
      // A colour of 64 under alpha 128 becomes 64 * 255 / 128 = 127. A colour larger than its
      // alpha would exceed 255 and is capped there. Alpha 0 skips the loop, which avoids a
      // division by zero and leaves the colours alone.
      for (int c = 0; alpha && c < l.samples - 1; ++c)
        pixels[at + c] = static_cast<char>(
            std::min(255u, static_cast<unsigned char>(pixels[at + c]) * 255u / alpha));
    }
  }
  if (l.extra == 1) {
    setSamples(info, std::move(pixels), true);
  } else {
    // Without alpha the packed rows go in unchanged, so bitsPerComponent stays as nativeColour set
    // it, whereas setSamples would force it to 8.
    info.data = deflated(pixels);
  }
  return {};
}

// Whatever libtiff can turn into RGBA: tiles, separate planes, 16 bits, YCbCr, Lab...
std::string readRgba(TIFF* tiff, const Layout& l, ImageInfo& info) {
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(l.width) * l.height);
  if (!libtiff()->TIFFReadRGBAImageOriented(tiff, l.width, l.height, raster.data(),
                                            ORIENTATION_TOPLEFT, 0))
    return damaged();
  std::string pixels;
  pixels.reserve(raster.size() * 4);
  // Unpacks each 32-bit pixel through libtiff's macros into the R, G, B, A byte order that
  // setSamples expects, whatever the machine's byte order.
  for (std::uint32_t pixel : raster)
    for (std::uint32_t value : {TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel), TIFFGetA(pixel)})
      pixels += static_cast<char>(value);
  // Releases the raster, as large as the pixel string, before compression starts.
  std::vector<std::uint32_t>().swap(raster);
  info.colourSpace = ImageColourSpace::DeviceRGB;
  info.components = 3;
  setSamples(info, std::move(pixels), true);
  return {};
}

void readResolution(TIFF* tiff, ImageInfo& info) {
  float x = 0, y = 0;
  std::uint16_t unit = RESUNIT_INCH;
  libtiff()->TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  // The unit is captured by value, so it has to be read before this line. A missing resolution
  // stays 0 and gives 72, as does a file without an absolute unit; 100 dots per centimetre give
  // 254 dpi.
  const auto dpi = [unit](float value) {
    if (value <= 0 || unit == RESUNIT_NONE) return 72.0;
    return unit == RESUNIT_CENTIMETER ? value * 2.54 : static_cast<double>(value);
  };
  libtiff()->TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x);
  libtiff()->TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y);
  info.dpiX = dpi(x);
  info.dpiY = dpi(y);
}

}  // namespace

ImageResult parseTiff(std::string_view file) {
  // The explicit length of 4 keeps the zero byte in the comparison. The two signatures are the
  // little-endian and big-endian forms of classic TIFF.
  if (!file.starts_with(std::string_view("II*\0", 4)) &&
      !file.starts_with(std::string_view("MM\0*", 4)))
    return ImageResult::fail("no es un archivo TIFF");
  if (!libtiff())
    return ImageResult::fail("archivo TIFF ilegible (" + platform::utf8ToAnsi(libtiff().problem()) +
                             ")");
  // The handlers belong to the whole library, but lastError is one per thread, so a message
  // reaches the thread whose decoding raised it.
  libtiff()->TIFFSetErrorHandler(keepError);
  libtiff()->TIFFSetWarningHandler(ignoreWarning);
  // Drops what an earlier picture on this thread left, which damaged() would otherwise report for
  // this one.
  lastError.clear();
  Memory memory{file};
  // The handle is declared after memory and so is closed before it goes away, on every return
  // path. In the mode, "m" turns memory mapping off.
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
      libtiff()->TIFFClientOpen("logo", "rm", &memory, readMemory, writeNothing, seekMemory,
                                closeNothing, sizeOf, mapNothing, unmapNothing),
      libtiff()->TIFFClose);
  if (!tiff) return ImageResult::fail(damaged());

  Layout l;
  TIFF* t = tiff.get();
  libtiff()->TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &l.width);
  libtiff()->TIFFGetField(t, TIFFTAG_IMAGELENGTH, &l.height);
  libtiff()->TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bits);
  libtiff()->TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
  libtiff()->TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
  libtiff()->TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &l.extra, &l.extraKinds);
  libtiff()->TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &l.inks);
  // This tag has no default in libtiff, so the fallback is set here.
  if (!libtiff()->TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &l.photometric))
    l.photometric = PHOTOMETRIC_MINISBLACK;
  if (l.width == 0 || l.height == 0 || l.samples == 0)
    return ImageResult::fail("TIFF sin tamaño"_ansi);
  // Neither the stored samples nor libtiff's RGBA may be more than the file can hold.
  const std::uint64_t stored = (std::uint64_t{l.width} * l.samples * l.bits + 7) / 8 * l.height;
  const std::uint64_t rgba = std::uint64_t{l.width} * l.height * 4;
  if (!decodedSizeFits(std::max(stored, rgba), file.size()))
    return ImageResult::fail("TIFF de un tamaño que el archivo no puede tener"_ansi);

  ImageInfo info;
  info.width = static_cast<int>(l.width);
  info.height = static_cast<int>(l.height);
  info.filter = ImageFilter::FlateDecode;
  readResolution(t, info);
  // An empty string means success; the readers have then filled info.
  const std::string problem =
      nativeColour(t, l, info) ? readRows(t, l, info) : readRgba(t, l, info);
  if (!problem.empty()) return ImageResult::fail(problem);
  return {std::move(info), {}};
}

}  // namespace folio::pdf
