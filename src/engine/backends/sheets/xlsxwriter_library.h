#pragma once
// libxlsxwriter, opened the first time a job writes a workbook.
#include <xlsxwriter.h>

#include "platform/shared_library.h"

namespace folio::engine {

struct XlsxwriterFunctions {
  decltype(&::format_set_align) format_set_align;
  decltype(&::format_set_bold) format_set_bold;
  decltype(&::format_set_font_name) format_set_font_name;
  decltype(&::format_set_font_size) format_set_font_size;
  decltype(&::format_set_italic) format_set_italic;
  decltype(&::lxw_strerror) lxw_strerror;
  decltype(&::lxw_workbook_free) lxw_workbook_free;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_close) workbook_close;
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::workbook_validate_sheet_name) workbook_validate_sheet_name;
  decltype(&::worksheet_insert_image_buffer_opt) worksheet_insert_image_buffer_opt;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::worksheet_write_string) worksheet_write_string;
};

// The one copy of the process; problem() says why there is none.
const platform::SharedLibrary<XlsxwriterFunctions>& libxlsxwriter();

}  // namespace folio::engine
