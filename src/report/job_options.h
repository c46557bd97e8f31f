#pragma once
// The option string, read once when the program starts: every option the program tests, as the
// value it stands for. Each option is still tested as it always was (hasOption: its text occurs
// anywhere in the upper-cased string, so "/S" is satisfied by "/SEL" and "/SPOOL"); only the
// reading is done in one place instead of by every part that cares.
#include <optional>
#include <string>
#include <string_view>

#include "engine/outputs.h"
#include "mail/mail_handoff.h"

namespace folio::report {

// What the string asks of the print engine, as written; job_setup.h applies the spooler's rules.
struct SetupOptions {
  bool select = false;                 // /S
  bool preview = false;                // /PRE
  bool landscape = false;              // /APA
  std::optional<int> paperSize;        // /PAPERSIZE{name}: nullopt for a name of no paper
  std::optional<std::string> printer;  // /IMP and IMP[name], "_" read as blanks
  std::optional<int> bin;              // /BIN and the number in the three characters after it
  bool proportionalRows = false;       // /NOFIXED
  bool hideProgress = false;           // /NOVER
  bool noAnsi = false;                 // /NOANSI
  bool timesNewRoman = false;          // /TNR
  bool arial = false;                  // /ARIAL
};

// How the control-code stream is read.
struct StreamOptions {
  double margin = 0;          // /MAR and the number in the two characters after "MAR"
  double barcodeMargin = 0;   // /BCM and the number in the two characters after "BCM"
  bool drawBarcodes = false;  // /BAR
  bool convert = true;        // OEM to ANSI, unless /NOANSI
};

struct LogoOptions {
  bool print = false;                   // /GRA
  bool everyPage = false;               // MUL, with or without its slash
  std::string definition = "LOGO.DAT";  // the name between the string's two "!"
  bool oneMark = false;                 // a single "!": the user forgot the other one
};

struct JobOptions {
  std::string text;  // CPREV itself, for the operations that take cOptions
  const engine::Output* output = &engine::defaultOutput();  // _VANTO_PRINTLIBRARY's row
  bool spooler = false;                                     // SWSPOOL: /SPOOL
  bool deleteReport = false;                                // SWBORRA: /DEL
  bool visibleWindow = false;                               // /V
  bool burst = false;                                       // /BURST: a document per part
  SetupOptions setup;
  StreamOptions stream;
  LogoOptions logo;
  mail::MailOptions mail;
};

// Reads `cprev`, the option string already upper-cased.
JobOptions parseJobOptions(std::string cprev);

}  // namespace folio::report
