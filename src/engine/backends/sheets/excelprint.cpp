// TEXCELPRINT: the job as an xlsx workbook, written by libxlsxwriter without any spreadsheet
// program. Each report row is a sheet row, one text cell per text; the sheet is written row by
// row as the pages end (the library's constant-memory mode), so memory stays flat however long
// the report.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "engine/backends/backends.h"
#include "engine/backends/documents/document_file.h"
#include "engine/backends/sheets/sheet_backend.h"
#include "engine/backends/sheets/xlsxwriter_library.h"
#include "io/replacing_file_sink.h"
#include "platform/ansi_text.h"
#include "platform/codepage.h"
#include "platform/diagnostics.h"
#include "platform/errno_text.h"
#include "platform/temp_file.h"

namespace folio::engine {
namespace {

static_assert(kSheetRows == LXW_ROW_MAX && kSheetColumns == LXW_COL_MAX);

constexpr double kMaxColumnWidth = 255;

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The format writes a character XML cannot hold as _xHHHH_; a text that really holds such a
// sequence keeps it by writing its underscore as _x005F_, or a reader would decode it.
void keepLiteralEscapes(std::string& text) {
  for (std::size_t at = text.find("_x"); at != std::string::npos; at = text.find("_x", at + 1)) {
    if (at + 7 > text.size() || text[at + 6] != '_') continue;
    if (!std::all_of(text.begin() + at + 2, text.begin() + at + 6, isHex)) continue;
    text.insert(at + 1, "x005F_");
    at += 6;
  }
}

// The first kMaxCellCharacters characters; true when something was cut.
bool cutToCellSize(std::string& utf8) {
  if (utf8.size() <= kMaxCellCharacters) return false;  // never fewer bytes than characters
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((utf8[i] & 0xC0) == 0x80) continue;
    if (++characters > kMaxCellCharacters) {
      utf8.resize(i);
      return true;
    }
  }
  return false;
}

std::string errorText(lxw_error error) {
  // The system's words where creating, reading or zipping a file failed; the library's own
  // otherwise.
  const bool fileError = error >= LXW_ERROR_CREATING_XLSX_FILE && error <= LXW_ERROR_ZIP_CLOSE;
  if (errno != 0 && fileError) return platform::errnoText(errno);
  return libxlsxwriter()->lxw_strerror(error);
}

class WorkbookWriter final : public SheetWriter {
 public:
  // The library writes the workbook into a folder of ours; it then goes to the document's name
  // as every document does, whole or not at all. The name is taken at the start, so that a
  // folder that cannot hold it is said before the job.
  WorkbookWriter(const std::string& hostPath, const std::string& sheetName, const SheetFont& font)
      : target_(hostPath), font_(font), made_(folder_.path() + "/sheet.xlsx") {
    if (Status created = target_.status(); !created) {
      started_ = created;
      return;
    }
    if (folder_.path().empty()) {
      started_ = fail(platform::errnoText(errno));
      return;
    }
    if (!libxlsxwriter()) {
      started_ = fail("libxlsxwriter no se pudo cargar: " + libxlsxwriter().problem());
      return;
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder_.path().c_str());
    errno = 0;
    workbook_ = libxlsxwriter()->workbook_new_opt(made_.c_str(), &options);
    if (!workbook_) {
      started_ = fail(platform::errnoText(errno != 0 ? errno : ENOMEM));
      return;
    }
    // The first format is the workbook's Normal style: its font is every cell's default.
    lxw_format* normal = STAILQ_FIRST(workbook_->formats);
    libxlsxwriter()->format_set_font_name(normal, font_.name.c_str());
    libxlsxwriter()->format_set_font_size(normal, font_.size);
    const bool valid =
        libxlsxwriter()->workbook_validate_sheet_name(workbook_, sheetName.c_str()) == LXW_NO_ERROR;
    sheet_ =
        libxlsxwriter()->workbook_add_worksheet(workbook_, valid ? sheetName.c_str() : "Hoja1");
  }

  ~WorkbookWriter() override {
    if (workbook_) libxlsxwriter()->lxw_workbook_free(workbook_);
  }

  Status started() const override { return sheet_ ? Status() : started_; }

  void row(std::size_t number, std::span<const SheetCell> cells,
           std::span<const PlacedPicture> pictures) override {
    const auto row = static_cast<lxw_row_t>(number - 1);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const SheetCell& cell = cells[column];
      text_ = cell.text;
      if (cutToCellSize(text_)) ++cut_;
      keepLiteralEscapes(text_);
      note(libxlsxwriter()->worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column),
                                                   text_.c_str(), formatFor(cell)));
    }
    for (const PlacedPicture& placed : pictures) insertPicture(row, placed);
  }

  Status finish(std::span<const double> widths) override {
    for (std::size_t column = 0; column < widths.size(); ++column) {
      if (widths[column] <= 0) continue;
      // The library adds the cell's padding, as a spreadsheet's AutoFit does.
      const double width = std::min(widths[column], kMaxColumnWidth);
      const auto at = static_cast<lxw_col_t>(column);
      libxlsxwriter()->worksheet_set_column(sheet_, at, at, width, nullptr);
    }
    // Printed from the spreadsheet, every column of a report line is on the page: as wide as
    // one page, as long as it takes.
    libxlsxwriter()->worksheet_fit_to_pages(sheet_, 1, 0);
    if (cut_ > 0) {
      platform::diagnostic(std::to_string(cut_) + " textos recortados en " + shownPath() +
                           ": una celda no pasa de " + std::to_string(kMaxCellCharacters) +
                           " caracteres");
    }
    if (refused_ != LXW_NO_ERROR) {
      platform::diagnostic(std::to_string(refusals_) + " celdas o imágenes omitidas en "_ansi +
                           shownPath() + ": " + libxlsxwriter()->lxw_strerror(refused_));
    }
    errno = 0;
    const lxw_error error = libxlsxwriter()->workbook_close(workbook_);
    workbook_ = nullptr;
    if (error != LXW_NO_ERROR) return fail(cannotWrite(target_.path(), errorText(error)));
    if (Status read = appendFile(made_, target_); !read)
      return fail(cannotWrite(target_.path(), read.message()));
    return finishDocument(target_);
  }

  const std::string& path() const override { return target_.path(); }

 private:
  std::string shownPath() const { return platform::utf8ToAnsi(target_.path()); }

  void note(lxw_error error) {
    if (error == LXW_NO_ERROR) return;
    refused_ = error;
    ++refusals_;
  }

  // The library sizes and places a picture in pixels of 96 to the inch, from the cell it is
  // anchored at; it keeps that size whatever the rows and columns become.
  void insertPicture(lxw_row_t row, const PlacedPicture& placed) {
    constexpr double kPixelsPerPoint = 96.0 / 72;
    const SheetPicture& picture = *placed.picture;
    auto scale = [](double wanted, double own) { return wanted > 0 && own > 0 ? wanted / own : 1; };
    lxw_image_options options{};
    options.x_offset = static_cast<std::int32_t>(std::lround(placed.left * kPixelsPerPoint));
    options.y_offset = static_cast<std::int32_t>(std::lround(placed.top * kPixelsPerPoint));
    options.x_scale = scale(placed.width, picture.widthPoints);
    options.y_scale = scale(placed.height, picture.heightPoints);
    options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
    note(libxlsxwriter()->worksheet_insert_image_buffer_opt(
        sheet_, row, 0, reinterpret_cast<const unsigned char*>(picture.bytes.data()),
        picture.bytes.size(), &options));
  }

  // Cells in the sheet's font with nothing of their own keep the Normal style; the others share
  // one format per combination.
  lxw_format* formatFor(const SheetCell& cell) {
    if (!cell.font && !cell.size && !cell.bold && !cell.italic &&
        cell.alignment == CellAlignment::Unset)
      return nullptr;
    const std::string& name = cell.font ? *cell.font : font_.name;
    const double size = cell.size.value_or(font_.size);
    std::string key = name;
    key += '\0';  // no font name holds it, so "A1" at 2 points is not "A" at 12
    char number[32];
    key.append(number, std::to_chars(number, number + sizeof number, size).ptr);
    key += cell.bold ? 'b' : '-';
    key += cell.italic ? 'i' : '-';
    key += static_cast<char>('0' + static_cast<int>(cell.alignment));
    auto [entry, isNew] = formats_.try_emplace(std::move(key), nullptr);
    if (!isNew) return entry->second;
    lxw_format* format = libxlsxwriter()->workbook_add_format(workbook_);
    libxlsxwriter()->format_set_font_name(format, name.c_str());
    libxlsxwriter()->format_set_font_size(format, size);
    if (cell.bold) libxlsxwriter()->format_set_bold(format);
    if (cell.italic) libxlsxwriter()->format_set_italic(format);
    if (cell.alignment == CellAlignment::Right)
      libxlsxwriter()->format_set_align(format, LXW_ALIGN_RIGHT);
    if (cell.alignment == CellAlignment::Centre)
      libxlsxwriter()->format_set_align(format, LXW_ALIGN_CENTER);
    return entry->second = format;
  }

  io::ReplacingFileSink target_;
  SheetFont font_;
  platform::PrivateFolder folder_;
  std::string made_;
  Status started_ = fail("la hoja no se pudo empezar");
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  std::map<std::string, lxw_format*> formats_;
  std::string text_;  // the cell being written, reused from cell to cell
  std::size_t cut_ = 0;
  lxw_error refused_ = LXW_NO_ERROR;
  std::size_t refusals_ = 0;
};

class TEXCELPRINT final : public SheetBackend {
 protected:
  std::string_view extension() const override { return "xlsx"; }
  Message notAssociatedMessage() const override { return Message::XlsNotAssociated; }

  std::unique_ptr<SheetWriter> startSheet(const std::string& hostPath, const std::string& sheetName,
                                          const SheetFont& font) override {
    return std::make_unique<WorkbookWriter>(hostPath, sheetName, font);
  }
};

}  // namespace

std::unique_ptr<TPRINTBASE> makeExcelPrint(std::string_view) {
  return std::make_unique<TEXCELPRINT>();
}

}  // namespace folio::engine
