#pragma once
// The outputs: one row per back-end, read by everything that names one. The command line picks
// a row by its option, the factory TPRINT by its library name, the mail hand-off by the
// document it leaves, and the back-end tests run over the rows that write a file.
#include <memory>
#include <span>
#include <string_view>

#include "engine/tprintbase.h"

namespace folio::engine {

// What an output leaves behind for the user.
enum class Document {
  None,       // a printer or a port: nothing to mail
  Mailed,     // a file that /EMAIL sends
  NotMailed,  // a file the mail hand-off has never sent (the BIFF sheet)
};

// Who draws an output's pages: the program's own writers, or Qt's painter (the desktop
// printers), which is the only part of a job that needs Qt's fonts.
enum class Drawing { Own, Qt };

// A new, not yet initialised engine object for the output named `library`.
using Maker = std::unique_ptr<TPRINTBASE> (*)(std::string_view library);

struct Output {
  std::string_view option;   // "/LOOK5"; empty for the default, which no option names
  std::string_view library;  // "RTFPRINT": what TPRINT matches, and mostly cPrintLibrary
  Maker make;
  std::string_view extension;  // of the document file the back-end writes: ".rtf"
  Document document;
  Drawing drawing = Drawing::Own;
};

// In the order the command line tests the options: the first one present wins. No library name
// begins with another, so TPRINT finds the same row whatever order it searches in.
std::span<const Output> outputs();

// The output of the program when no option chooses one: HBPRINTER.
const Output& defaultOutput();

// The first row whose library name `library` begins with (case-sensitive); nullptr for none.
const Output* outputForLibrary(std::string_view library);

}  // namespace folio::engine
