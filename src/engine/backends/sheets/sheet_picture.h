#pragma once
// Pictures a sheet can hold: PNG, JPEG, BMP and GIF go in as they are; a TIFF is converted to
// PNG first. Anything else is not a picture for the sheet.
#include <optional>
#include <string>
#include <string_view>

namespace folio::engine {

struct SheetPicture {
  std::string bytes;          // the file as it goes into the document
  std::string_view mimeType;  // "image/png", "image/jpeg", "image/bmp" or "image/gif"
  // Its size at 100 %, in points, as a spreadsheet takes it: its pixels at the resolution the
  // file states, 96 dots per inch when it states none.
  double widthPoints = 0;
  double heightPoints = 0;
};

// A picture, or why there is none (Windows-1252, e.g. "no es una imagen PNG, JPEG, BMP, GIF ni
// TIFF").
struct PictureResult {
  std::optional<SheetPicture> picture;
  std::string problem;
};

PictureResult readSheetPicture(const std::string& hostPath);

}  // namespace folio::engine
