/*
 * Compresses 8-bit samples into an image, separating interleaved alpha into its own plane first.
 */
#include "pdf/samples.h"

#include "pdf/flate.h"

namespace folio::pdf {

void setSamples(ImageInfo& info, std::string pixels, bool withAlpha) {
  info.bitsPerComponent = 8;
  if (!withAlpha) {
    info.data = deflated(pixels);
    return;
  }
  const std::size_t colours = static_cast<std::size_t>(info.components);
  // Eight bytes with three colours make 8 / (3 + 1) = 2 pixels; leftover bytes of a partial pixel
  // are ignored.
  const std::size_t count = pixels.size() / (colours + 1);
  std::string colour, alpha;
  colour.reserve(count * colours);
  alpha.reserve(count);
  bool opaque = true;
  for (std::size_t p = 0; p < count; ++p) {
    const char* pixel = pixels.data() + p * (colours + 1);
    colour.append(pixel, colours);
    alpha += pixel[colours];
    opaque = opaque && static_cast<unsigned char>(pixel[colours]) == 0xFF;
  }
  // Frees the interleaved copy before compression needs memory of its own.
  std::string().swap(pixels);
  info.data = deflated(colour);
  if (!opaque) info.softMask = deflated(alpha);
}

}  // namespace folio::pdf
