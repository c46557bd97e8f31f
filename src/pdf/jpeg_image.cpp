// JPEG files go into the PDF whole, for the DCTDecode filter to decode. Reading them means
// walking the marker segments to the frame header, wherever it lies, and on to the end of the
// image, so that a truncated file is found out before it is embedded, and then decoding the
// image once with libjpeg, so that one whose data a reader could not decode is left out too.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <string>
#include <vector>

#include "pdf/image.h"
#include "platform/ansi_text.h"

namespace folio::pdf {
namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kSOI = 0xD8;
constexpr unsigned char kEOI = 0xD9;
constexpr unsigned char kSOS = 0xDA;
constexpr unsigned char kAPP0 = 0xE0;
constexpr unsigned char kAPP14 = 0xEE;
constexpr unsigned char kTEM = 0x01;

bool isRestart(unsigned char marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Frame headers SOF0 to SOF15; C4 (DHT), C8 (JPG) and CC (DAC) share the range but are not.
bool isFrameHeader(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Baseline, extended sequential and progressive Huffman coding: what a DCTDecode filter must
// read. Lossless, hierarchical and arithmetic-coded frames are not.
bool isDecodableFrame(unsigned char marker) { return marker >= 0xC0 && marker <= 0xC2; }

struct Reader {
  const std::string& bytes;
  std::size_t pos = 0;

  bool has(std::size_t n) const { return pos <= bytes.size() && bytes.size() - pos >= n; }
  unsigned byteAt(std::size_t at) const { return static_cast<unsigned char>(bytes[at]); }
  unsigned be16(std::size_t at) const { return byteAt(at) << 8 | byteAt(at + 1); }
};

// Skips entropy-coded data after a scan header; stops on the next real marker's FF.
bool skipScanData(Reader& in) {
  for (std::size_t at = in.pos; at + 1 < in.bytes.size(); ++at) {
    if (in.byteAt(at) != kMarker) continue;
    unsigned next = in.byteAt(at + 1);
    if (next == 0x00 || next == kMarker || isRestart(static_cast<unsigned char>(next))) continue;
    in.pos = at;
    return true;
  }
  return false;
}

// libjpeg's complaints: an error ends the decoding, a warning (corrupt data it got over) is
// kept, for a reader may not get over it.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool warned = false;
};

void jpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void jpegMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  if (level >= 0 || errors->warned) return;
  errors->warned = true;
  info->err->format_message(info, errors->message);
}

constexpr long kDecodeMemoryLimit = 512L << 20;

// Decodes every scan line into `row`; the problem, or "" when the image is whole. The buffer is
// the caller's: no local that longjmp could leave clobbered lives across the setjmp.
std::string decodeInto(const std::string& file, std::vector<unsigned char>& row) {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpegError;
  errors.manager.emit_message = jpegMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return errors.message;
  }
  jpeg_create_decompress(&info);
  // A progressive image is held whole while it decodes: a header that claims a huge one would
  // take gigabytes, so the decoder is held to what a logo could ever need and refuses the rest.
  info.mem->max_memory_to_use = kDecodeMemoryLimit;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()),
               static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  if (static_cast<std::size_t>(info.output_width) * info.output_components > row.size())
    row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  JSAMPROW rows[1] = {row.data()};
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return errors.warned ? errors.message : "";
}

std::string decodeProblem(const std::string& file, std::size_t rowBytes) {
  std::vector<unsigned char> row(rowBytes);
  return decodeInto(file, row);
}

double density(unsigned units, unsigned value) {
  if (value == 0) return 72;
  if (units == 1) return value;         // dots per inch
  if (units == 2) return value * 2.54;  // dots per centimetre
  return 72;                            // an aspect ratio only
}

}  // namespace

ImageResult parseJpeg(std::string file) {
  Reader in{file};
  if (!in.has(2) || in.byteAt(0) != kMarker || in.byteAt(1) != kSOI)
    return ImageResult::fail("no es un archivo JPEG");
  in.pos = 2;

  ImageInfo info;
  info.filter = ImageFilter::DCTDecode;
  bool haveFrame = false;
  bool adobe = false;
  for (;;) {
    if (!in.has(2) || in.byteAt(in.pos) != kMarker)
      return ImageResult::fail("archivo JPEG truncado o dañado"_ansi);
    while (in.has(2) && in.byteAt(in.pos + 1) == kMarker) ++in.pos;  // fill bytes
    if (!in.has(2)) return ImageResult::fail("archivo JPEG truncado");
    unsigned char marker = static_cast<unsigned char>(in.byteAt(in.pos + 1));
    in.pos += 2;
    if (marker == kEOI) break;
    if (marker == kTEM || isRestart(marker)) continue;
    if (!in.has(2)) return ImageResult::fail("archivo JPEG truncado");
    std::size_t length = in.be16(in.pos);
    if (length < 2 || !in.has(length)) return ImageResult::fail("archivo JPEG truncado");
    std::size_t body = in.pos + 2;
    std::size_t bodyLength = length - 2;

    if (marker == kAPP0 && bodyLength >= 12 && file.compare(body, 5, "JFIF\0", 5) == 0) {
      unsigned units = in.byteAt(body + 7);
      info.dpiX = density(units, in.be16(body + 8));
      info.dpiY = density(units, in.be16(body + 10));
    } else if (marker == kAPP14 && bodyLength >= 5 && file.compare(body, 5, "Adobe") == 0) {
      adobe = true;
    } else if (isFrameHeader(marker) && !haveFrame) {
      if (!isDecodableFrame(marker))
        return ImageResult::fail("codificación JPEG que PDF no admite"_ansi);
      if (bodyLength < 6) return ImageResult::fail("cabecera JPEG dañada"_ansi);
      unsigned precision = in.byteAt(body);
      info.height = static_cast<int>(in.be16(body + 1));
      info.width = static_cast<int>(in.be16(body + 3));
      info.components = static_cast<int>(in.byteAt(body + 5));
      if (precision != 8) return ImageResult::fail("JPEG de 12 bits por muestra");
      if (info.width == 0 || info.height == 0)
        return ImageResult::fail("JPEG sin su tamaño en la cabecera"_ansi);
      haveFrame = true;
    }
    in.pos += length;
    if (marker == kSOS) {
      if (!haveFrame) return ImageResult::fail("archivo JPEG dañado"_ansi);
      if (!skipScanData(in)) return ImageResult::fail("archivo JPEG truncado");
    }
  }
  if (!haveFrame) return ImageResult::fail("JPEG sin cabecera de imagen");

  switch (info.components) {
    case 1: info.colourSpace = ImageColourSpace::DeviceGray; break;
    case 3: info.colourSpace = ImageColourSpace::DeviceRGB; break;
    case 4:
      info.colourSpace = ImageColourSpace::DeviceCMYK;
      info.inverted = adobe;  // Adobe's CMYK JPEGs store the inks inverted
      break;
    default:
      return ImageResult::fail("JPEG con " + std::to_string(info.components) +
                               " componentes de color");
  }
  info.bitsPerComponent = 8;
  const std::string problem =
      decodeProblem(file, static_cast<std::size_t>(info.width) * info.components);
  if (!problem.empty()) return ImageResult::fail("datos JPEG dañados ("_ansi + problem + ")");
  info.data = std::move(file);
  return {std::move(info), {}};
}

}  // namespace folio::pdf
