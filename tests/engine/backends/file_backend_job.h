#pragma once
// What the tests of the document back-ends (RTF, CSV, BIFF) share: a job driven as the
// application drives it, the outside readers that judge the documents, the reports every such
// back-end must carry through, and one suite for what they all do alike (failing output,
// preview, the Documents folder), which file_backends_test.cpp runs over every such output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backends/backends.h"
#include "engine/messages.h"
#include "engine/outputs.h"
#include "engine/tprint.h"
#include "support/recording_ui.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace folio::testing {

// A report as the interpreter hands it over: for each page, the text of row 1, row 2, ...
using ReportPage = std::vector<std::string>;
using Report = std::vector<ReportPage>;

struct JobSettings {
  bool preview = false;
  bool landscape = false;
  double margin = 0;  // the column every row is printed at
  double fontSize = 12;
};

// TPRINT(library) through BeginPage, in the application's calling order.
inline std::unique_ptr<engine::TPRINTBASE> beginJob(std::string_view library,
                                                    const std::string& docName,
                                                    const JobSettings& settings = {}) {
  auto engine = engine::TPRINT(library);
  engine->Init();
  engine->nFontSize = settings.fontSize;
  engine->SelPrinter(false, settings.preview, settings.landscape);
  engine->BeginDoc(docName);
  engine->SetPreviewSize(2);
  engine->NormalDos();
  engine->BeginPage();
  return engine;
}

// EndPage, EndDoc, Release.
inline void endJob(engine::TPRINTBASE& engine) {
  engine.EndPage();
  engine.EndDoc();
  engine.Release();
}

inline std::unique_ptr<engine::TPRINTBASE> printReport(std::string_view library,
                                                       const std::string& docName,
                                                       const Report& report,
                                                       const JobSettings& settings = {}) {
  auto engine = beginJob(library, docName, settings);
  for (std::size_t page = 0; page < report.size(); ++page) {
    if (page > 0) {
      engine->EndPage();
      engine->BeginPage();
    }
    for (std::size_t row = 0; row < report[page].size(); ++row) {
      engine->PrintData(static_cast<double>(row + 1), settings.margin, report[page][row]);
    }
  }
  endJob(*engine);
  return engine;
}

// ---- The outside readers (tests/engine/backends/read_documents.py).

// A cell of an office document, its formatting as the document's styles give it ("" for none):
// size as "10pt", weight "bold", colour "#ff0000", align "end" or "center".
struct OfficeCell {
  std::string text;  // UTF-8
  std::string font;
  std::string size;
  std::string weight;
  std::string colour;
  std::string align;
  bool operator==(const OfficeCell&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const OfficeCell& c) {
  return out << "{\"" << c.text << "\" " << c.font << " " << c.size << " " << c.weight << " "
             << c.colour << " " << c.align << "}";
}

// A cell's own formatting as the reader saw it; empty font and size are the sheet's.
struct PeerStyle {
  std::string font;
  std::string size;
  bool bold = false;
  bool italic = false;
  std::string alignment;  // "right", "center" or empty
  bool operator==(const PeerStyle&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const PeerStyle& s) {
  return out << "{" << s.font << "," << s.size << (s.bold ? ",bold" : "")
             << (s.italic ? ",italic" : "") << "," << s.alignment << "}";
}

using CellMap = std::map<std::pair<int, int>, std::string>;

// Where a picture of a sheet is: its anchor row, and in points its offset down from that row's
// top, right of column A's left edge, and its size.
struct PicturePlace {
  int row = 0;
  double top = 0, left = 0, width = 0, height = 0;
};

struct PeerDocument {
  std::string error;                                      // the reader's refusal, if any
  std::string mimetype;                                   // ods: the package's declared type
  std::map<std::pair<int, int>, OfficeCell> officeCells;  // ods: (row, column) to cell
  std::vector<std::vector<std::string>> pages;            // rtf: paragraphs (UTF-8) by page
  CellMap cells;  // xls: (row, column) to bytes; xlsx, html: (row, column) from 1 to UTF-8
  std::vector<std::vector<std::string>> records;  // csv: fields by line
  // xlsx, html: the sheet's name and default font, each cell's style, column widths, and the
  // (row, column) and type of each picture.
  std::string sheet;
  std::string font;
  std::string fontSize;
  std::map<std::pair<int, int>, PeerStyle> styles;
  std::map<int, double> widths;
  std::vector<std::pair<std::pair<int, int>, std::string>> pictures;
  std::vector<PicturePlace> places;  // in the order the reader met them
};

inline std::string unhex(std::string_view hex) {
  std::string bytes;
  if (hex == "-") return bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

inline std::vector<std::string_view> tokens(std::string_view line) {
  std::vector<std::string_view> out;
  while (!line.empty()) {
    const auto end = line.find(' ');
    out.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return out;
}

// Reads every file with the peer of `kind` ("rtf", "xls", "csv", "ods", "xlsx", "html") in one
// run. A missing peer fails the calling test with what to install.
inline std::map<std::string, PeerDocument> readWithPeer(std::string_view kind,
                                                        const std::vector<std::string>& paths) {
  TempDir scratch;
  const auto output = scratch.file("peer.out");
  const auto errors = scratch.file("peer.err");
  std::string command = "/usr/bin/python3 '" FOLIOPRN_SOURCE_DIR
                        "/tests/engine/backends/read_documents.py' " +
                        std::string(kind);
  for (const auto& path : paths) command += " '" + path + "'";
  command += " >'" + output.string() + "' 2>'" + errors.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  if (status != 0) {
    ADD_FAILURE() << "the " << kind << " reader did not run (status " << status
                  << "): " << readFile(errors);
    return {};
  }

  std::map<std::string, PeerDocument> documents;
  PeerDocument* current = nullptr;
  const std::string text = readFile(output);
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const auto line = tokens(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty()) continue;
    if (line[0] == "file") {
      current = &documents[unhex(line.at(1))];
    } else if (current == nullptr) {
      continue;
    } else if (line[0] == "error") {
      current->error = unhex(line.at(1));
    } else if (line[0] == "page") {
      current->pages.emplace_back();
    } else if (line[0] == "para") {
      current->pages.back().push_back(unhex(line.at(1)));
    } else if (line[0] == "mimetype") {
      current->mimetype = unhex(line.at(1));
    } else if (line[0] == "cell" && line.size() > 4) {
      current->officeCells[{std::stoi(std::string(line[1])), std::stoi(std::string(line[2]))}] = {
          unhex(line[3]),    unhex(line.at(4)), unhex(line.at(5)),
          unhex(line.at(6)), unhex(line.at(7)), unhex(line.at(8))};
    } else if (line[0] == "cell") {
      current->cells[{std::stoi(std::string(line.at(1))), std::stoi(std::string(line.at(2)))}] =
          unhex(line.at(3));
    } else if (line[0] == "record") {
      auto& record = current->records.emplace_back();
      for (std::size_t i = 1; i < line.size(); ++i) record.push_back(unhex(line[i]));
    } else if (line[0] == "sheet") {
      current->sheet = unhex(line.at(1));
    } else if (line[0] == "font") {
      current->font = unhex(line.at(1));
      current->fontSize = std::string(line.at(2));
    } else if (line[0] == "style") {
      const std::string size(line.at(4));
      current->styles[{std::stoi(std::string(line.at(1))), std::stoi(std::string(line.at(2)))}] = {
          unhex(line.at(3)), size == "-" ? "" : size, line.at(5) == "1", line.at(6) == "1",
          line.at(7) == "-" ? "" : std::string(line.at(7))};
    } else if (line[0] == "width") {
      current->widths[std::stoi(std::string(line.at(1)))] = std::stod(std::string(line.at(2)));
    } else if (line[0] == "picture") {
      current->pictures.push_back(
          {{std::stoi(std::string(line.at(1))), std::stoi(std::string(line.at(2)))},
           std::string(line.at(3))});
    } else if (line[0] == "place") {
      auto points = [&](std::size_t i) { return std::stod(std::string(line.at(i))); };
      current->places.push_back(
          {std::stoi(std::string(line.at(1))), points(2), points(3), points(4), points(5)});
    }
  }
  return documents;
}

// The text of `document` as LibreOffice prints it: its PDF export (in a profile of its own in
// `scratch`), through pdftotext with the layout kept. A spreadsheet document is taken as one
// whatever its extension. Empty when either step failed.
inline std::string printedText(const std::string& document, const std::filesystem::path& scratch,
                               std::string_view spreadsheetExtension = "") {
  const std::filesystem::path work = scratch / "printed";
  std::filesystem::create_directories(work);
  std::filesystem::path source = document;
  if (!spreadsheetExtension.empty()) {
    source = work / ("sheet." + std::string(spreadsheetExtension));
    std::filesystem::copy_file(document, source, std::filesystem::copy_options::overwrite_existing);
  }
  const std::string pdf = (work / source.stem()).string() + ".pdf";
  const std::string command = "soffice -env:UserInstallation=file://" + work.string() +
                              "/profile --headless --convert-to pdf --outdir '" + work.string() +
                              "' '" + source.string() + "' >/dev/null 2>&1 && pdftotext -layout '" +
                              pdf + "' '" + pdf + ".txt'";
  if (std::system(command.c_str()) != 0) return {};
  return readFile(pdf + ".txt");
}

// A listing whose lines fill 80 characters, its last column's texts ending them (Windows-1252):
// a sheet column narrower than the text, or a page narrower than the column, cuts them.
inline ReportPage fullWidthListing() {
  return {
      "DISTRIBUIDORA EL \xC1GUILA S.A.",
      " N\xBA Fact.  Fecha       Cliente                          Importe     Estado",
      " " + std::string(76, '-'),
      "     1000  01/11/2026  Pe\xF1"
      "a y C\xED"
      "a.                          434.45     Vencida",
      "     1001  02/11/2026  Mu\xF1oz Hnos.                          207.72      Al d\xED"
      "a",
      "     1002  03/11/2026  WWWWWWWWWWWWWWWWWWWW                 527.50     Pagada",
  };
}

// ---- Reports every document back-end must carry through unchanged.

struct NamedReport {
  std::string name;  // also the document's file name
  Report report;
  JobSettings settings;
};

// Text that a report may hold: every byte the interpreter lets through to PrintData, that is
// all but the line and page ends, the zero byte and its own control codes 0x0E to 0x1C.
inline std::string oddBytes() {
  std::string bytes;
  for (int b = 0x01; b <= 0xFF; ++b) {
    const bool consumed = b == 0x0A || b == 0x0C || b == 0x0D || (b >= 0x0E && b <= 0x1C);
    if (!consumed) bytes += static_cast<char>(b);
  }
  return bytes;
}

inline std::vector<NamedReport> sharedReports() {
  return {
      {"empty", {{}}, {}},
      {"blank_line", {{""}}, {}},
      {"escapes",
       {{R"(C:\DOS\{LIST}.TXT \par \page {\b} \\)", "a;b;\"c;d\"", "\"quoted\" text;",
         "  leading and trailing blanks  "}},
       {}},
      {"odd_bytes", {{oddBytes(), "\xC1rbol ni\xF1o \x80 \xBF \xFF", "end"}}, {}},
      {"pages", {{"page one", "", "third row"}, {}, {"page three, row one"}, {"last", ""}}, {}},
      {"margin", {{"at column five", "x"}}, {false, false, 5, 12}},
  };
}

// ---- What every document back-end does alike.

struct FileBackendCase {
  std::string library;
  std::string extension;
  int notAssociatedMessage;
};

// The case of the output named `library`, from the table of outputs: its extension without the
// dot, and the engine message its back-end shows when no program opens the file.
inline FileBackendCase fileBackendCase(std::string_view library) {
  static const std::map<std::string_view, int> kNotAssociated = {
      {"EXCELPRINT", 35}, {"SPREADSHEETPRINT", 35}, {"HTMLPRINT", 37}, {"RTFPRINT", 38},
      {"CSVPRINT", 39},   {"PDFPRINT", 40},         {"CALCPRINT", 41}};
  const engine::Output* output = engine::outputForLibrary(library);
  return {std::string(output->library), std::string(output->extension.substr(1)),
          kNotAssociated.at(output->library)};
}

// Every output of this build that writes a document file.
inline std::vector<FileBackendCase> fileBackendCases() {
  std::vector<FileBackendCase> cases;
  for (const auto& output : engine::outputs())
    if (output.document != engine::Document::None && output.make != engine::makeUnavailable)
      cases.push_back(fileBackendCase(output.library));
  return cases;
}

inline std::ostream& operator<<(std::ostream& out, const FileBackendCase& c) {
  return out << c.library;
}

class FileBackendTest : public ::testing::TestWithParam<FileBackendCase> {
 protected:
  std::string path(std::string_view name) const {
    return dir.file(std::string(name) + "." + GetParam().extension).string();
  }
  std::unique_ptr<engine::TPRINTBASE> print(const std::string& docName,
                                            const JobSettings& settings = {}) {
    return printReport(GetParam().library, docName, {{"one line"}}, settings);
  }

  // Puts an xdg-open of the test's own first on PATH: it notes the file it was asked to open
  // and exits with `status`.
  void fakeOpener(int status) {
    const auto bin = dir.file("bin");
    std::filesystem::create_directories(bin);
    const auto script = dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" >> '" +
                                                      dir.file("opened").string() + "'\nexit " +
                                                      std::to_string(status) + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    opener.emplace("PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin"));
  }

  TempDir dir;
  ScopedEnv home{"HOME", dir.path().string()};
  ScopedEnv documents{"XDG_DOCUMENTS_DIR", dir.file("Documents").string()};
  std::optional<ScopedEnv> opener;
  RecordingUi ui;
};

}  // namespace folio::testing
