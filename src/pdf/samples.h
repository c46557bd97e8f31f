#pragma once
// Decoded 8-bit samples into what the writer embeds: the colour samples Flate-compressed as the
// image, an interleaved alpha sample split off into the soft mask (left out when every pixel is
// opaque).
#include <string>

#include "pdf/image.h"

namespace folio::pdf {

// `pixels` holds info.components colour samples per pixel, then one alpha sample when
// `withAlpha`.
void setSamples(ImageInfo& info, std::string pixels, bool withAlpha);

}  // namespace folio::pdf
