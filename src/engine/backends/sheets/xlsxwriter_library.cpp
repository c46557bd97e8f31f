#include "engine/backends/sheets/xlsxwriter_library.h"

namespace folio::engine {
namespace {

using F = XlsxwriterFunctions;
constexpr platform::LibraryFunction<F> kXlsxwriterFunctions[] = {
    platform::libraryFunction<&F::format_set_align>("format_set_align"),
    platform::libraryFunction<&F::format_set_bold>("format_set_bold"),
    platform::libraryFunction<&F::format_set_font_name>("format_set_font_name"),
    platform::libraryFunction<&F::format_set_font_size>("format_set_font_size"),
    platform::libraryFunction<&F::format_set_italic>("format_set_italic"),
    platform::libraryFunction<&F::lxw_strerror>("lxw_strerror"),
    platform::libraryFunction<&F::lxw_workbook_free>("lxw_workbook_free"),
    platform::libraryFunction<&F::workbook_add_format>("workbook_add_format"),
    platform::libraryFunction<&F::workbook_add_worksheet>("workbook_add_worksheet"),
    platform::libraryFunction<&F::workbook_close>("workbook_close"),
    platform::libraryFunction<&F::workbook_new_opt>("workbook_new_opt"),
    platform::libraryFunction<&F::workbook_validate_sheet_name>("workbook_validate_sheet_name"),
    platform::libraryFunction<&F::worksheet_insert_image_buffer_opt>(
        "worksheet_insert_image_buffer_opt"),
    platform::libraryFunction<&F::worksheet_set_column>("worksheet_set_column"),
    platform::libraryFunction<&F::worksheet_write_string>("worksheet_write_string"),
};

}  // namespace

const platform::SharedLibrary<XlsxwriterFunctions>& libxlsxwriter() {
  static const platform::SharedLibrary<XlsxwriterFunctions> library("libxlsxwriter.so.4",
                                                                    kXlsxwriterFunctions);
  return library;
}

}  // namespace folio::engine
