#pragma once
// The preview of the DOS and raw back-ends: the print file as it is, in a text viewer with
// "Cerrar", "Zoom +", "Zoom -", "Imprimir", "Buscar" and "Sig. búsqueda". This controller
// holds the search state between the viewer's buttons.
#include <functional>
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace folio::engine {

class DosViewer {
 public:
  // Shows the print file `printFile` of the back-end `library` until the viewer is closed;
  // "Imprimir" calls `print`.
  void show(const std::string& printFile, const std::string& library, std::function<void()> print);

  // "Buscar": asks for the text to find in `text` (the viewer's content) and goes to its first
  // occurrence. "Sig. búsqueda" goes on to the next one.
  void SearchString(gui::TextViewer& viewer, std::string text);
  void NextSearch(gui::TextViewer& viewer);

 private:
  std::string cString;   // the search text last entered
  std::string cbusca;    // the viewer's text when "Buscar" was pressed
  long long nOccur = 0;  // where the next search starts, 1-based
};

// The viewer's font size after "Zoom +" (direction "+") or "Zoom -" ("-"): 2 points a step,
// up to 26 and down to 6 from the viewer's 10.
int ZOOM(std::string_view direction, int size);

// The first position from `start` (1-based) where `needle` occurs in `haystack` regardless of
// case, 0 when there is none.
long long ATPLUS(std::string_view needle, std::string_view haystack, long long start);

}  // namespace folio::engine
