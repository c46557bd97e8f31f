/*
 * Answers whether a font is installed by listing fontconfig's fonts, once by file name and once by
 * family. Both queries get the function table only after FcInit has succeeded, and answer false
 * without it. Each builds a pattern and an object set, lists with them, and then destroys them
 * along with the result, because FcFontList does not take over what it is given.
 */
#include "platform/fonts.h"

#include <strings.h>

#include <string>

#include "platform/fontconfig_library.h"

namespace folio::platform {
namespace {

// fontconfig ready for a query; nullptr when it is not there, and then no font is installed.
const FontconfigFunctions* fontconfig() {
  const FontconfigFunctions* fc = libfontconfig().functions();
  return fc && fc->FcInit() ? fc : nullptr;
}

// The set of one property that a listing returns.
FcObjectSet* onlyProperty(const FontconfigFunctions& fc, const char* property) {
  FcObjectSet* objects = fc.FcObjectSetCreate();
  if (objects) fc.FcObjectSetAdd(objects, property);
  return objects;
}

}  // namespace

bool fontFileInstalled(std::string_view fileName) {
  const FontconfigFunctions* fc = fontconfig();
  if (!fc) return false;
  FcPattern* pattern = fc->FcPatternCreate();
  FcObjectSet* objects = onlyProperty(*fc, FC_FILE);
  // The pattern is left empty, so it matches every font, and the names are compared in the loop
  // below.
  FcFontSet* fonts = fc->FcFontList(nullptr, pattern, objects);
  std::string wanted(fileName);
  bool found = false;
  for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
    FcChar8* file = nullptr;
    if (fc->FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    std::string_view path(reinterpret_cast<const char*>(file));
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name; "/a/b/X.TTF" gives "X.TTF".
    std::string base(path.substr(path.find_last_of('/') + 1));
    found = strcasecmp(base.c_str(), wanted.c_str()) == 0;
  }
  if (fonts) fc->FcFontSetDestroy(fonts);
  fc->FcObjectSetDestroy(objects);
  fc->FcPatternDestroy(pattern);
  return found;
}

bool fontFamilyInstalled(std::string_view family) {
  const FontconfigFunctions* fc = fontconfig();
  if (!fc) return false;
  const std::string wanted(family);
  FcPattern* pattern = fc->FcPatternCreate();
  fc->FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
  FcObjectSet* objects = onlyProperty(*fc, FC_FAMILY);
  FcFontSet* fonts = fc->FcFontList(nullptr, pattern, objects);  // exact matches only
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) fc->FcFontSetDestroy(fonts);
  fc->FcObjectSetDestroy(objects);
  fc->FcPatternDestroy(pattern);
  return found;
}

}  // namespace folio::platform
