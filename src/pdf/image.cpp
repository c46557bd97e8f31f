/*
 * Chooses an image decoder by the file name's extension, loads the whole file into memory and
 * hands the bytes over. The name is checked before the disk is touched, so an unsupported
 * extension is reported even when the file does not exist. A failed step puts its reason in the
 * ImageResult.
 */
#include "pdf/image.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/errno_text.h"

namespace folio::pdf {
namespace {

enum class Format { Unknown, Jpeg, Png, Tiff };

// Only `a` is upcased: `upper` must already be in capitals.
bool sameLetters(std::string_view a, std::string_view upper) {
  if (a.size() != upper.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != upper[i]) return false;
  return true;
}

Format formatByName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  // The last dot counts, and only within the file name: "logo.v2.png" gives "png", while
  // "a.png/logo" has no extension.
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return Format::Unknown;
  std::string_view extension = std::string_view(name).substr(dot + 1);
  if (sameLetters(extension, "JPG") || sameLetters(extension, "JPEG")) return Format::Jpeg;
  if (sameLetters(extension, "TIF") || sameLetters(extension, "TIFF")) return Format::Tiff;
  if (sameLetters(extension, "PNG")) return Format::Png;
  return Format::Unknown;
}

// The whole file, or the reason it cannot be had.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& problem) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    problem = std::filesystem::exists(path, error) ? "no es un archivo" : "no encontrado";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    problem = platform::errnoText(errno);
    return false;
  }
  char block[8192];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  // fread returns 0 both at the end and on an error; ferror tells them apart and must run before
  // fclose.
  bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) problem = "error de lectura";
  return !failed;
}

}  // namespace

ImageResult readImage(const std::string& path) {
  Format format = formatByName(path);
  if (format == Format::Unknown)
    return ImageResult::fail("el nombre no es de un archivo JPEG, PNG ni TIFF");
  std::string bytes, problem;
  if (!readWholeFile(path, bytes, problem)) return ImageResult::fail(problem);
  switch (format) {
    // parseJpeg takes ownership of the string; the others only view `bytes`, which outlives their
    // calls.
    case Format::Jpeg: return parseJpeg(std::move(bytes));
    case Format::Png: return parsePng(bytes);
    default: return parseTiff(bytes);
  }
}

}  // namespace folio::pdf
