#pragma once
// Wide and narrow elements, written "w" and "n" in the element tables, as modules: a narrow
// element is 1 module and a wide one 3.
#include <string>
#include <string_view>

namespace folio::barcode {

inline void appendElement(std::string& modules, char width, bool bar) {
  modules.append(width == 'w' ? 3 : 1, bar ? '1' : '0');
}

// Elements alternating bar and space, beginning with a bar.
inline void appendElements(std::string& modules, std::string_view elements) {
  bool bar = true;
  for (char width : elements) {
    appendElement(modules, width, bar);
    bar = !bar;
  }
}

}  // namespace folio::barcode
