// PNG logos, decoded by libpng to 8-bit grey or RGB samples, the alpha channel (or a palette's
// transparency) kept apart as the soft mask.
#include <string>

#include "pdf/flate.h"
#include "pdf/image.h"
#include "pdf/png_library.h"
#include "pdf/samples.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"

namespace folio::pdf {

ImageResult parsePng(std::string_view file) {
  if (!libpng())
    return ImageResult::fail("archivo PNG ilegible (" + platform::utf8ToAnsi(libpng().problem()) +
                             ")");
  // libpng's simplified reader checks the version, so it must be set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!libpng()->png_image_begin_read_from_memory(&image, file.data(), file.size()))
    return ImageResult::fail("no es un archivo PNG (" + std::string(image.message) + ")");
  // Read before format is overwritten: until then it describes the file, afterwards it tells
  // libpng what to deliver. Asking for these plain formats makes 16-bit and palette images come
  // out as 8-bit samples.
  const bool colour = image.format & PNG_FORMAT_FLAG_COLOR;
  const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
  image.format = colour ? (alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB)
                        : (alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY);
  const std::uint64_t size = PNG_IMAGE_SIZE(image);
  // Checked before the buffer is allocated; 100 by 50 pixels of RGBA need 20000 bytes.
  if (image.width == 0 || image.height == 0 || !decodedSizeFits(size, file.size())) {
    // Needed on this path only, as png_image_finish_read releases the image itself, even on
    // failure.
    libpng()->png_image_free(&image);
    return ImageResult::fail("PNG de un tamaño que el archivo no puede tener"_ansi);
  }
  std::string pixels(size, '\0');
  // A row stride of 0 means rows without padding.
  if (!libpng()->png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return ImageResult::fail("archivo PNG dañado ("_ansi + image.message + ")");

  ImageInfo info;
  info.width = static_cast<int>(image.width);
  info.height = static_cast<int>(image.height);
  info.components = colour ? 3 : 1;
  info.colourSpace = colour ? ImageColourSpace::DeviceRGB : ImageColourSpace::DeviceGray;
  info.filter = ImageFilter::FlateDecode;
  // Alpha is not in components, so the flag tells of the extra byte in each pixel.
  setSamples(info, std::move(pixels), alpha);
  return {std::move(info), {}};
}

}  // namespace folio::pdf
