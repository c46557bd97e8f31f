#pragma once
// libxlsxwriter, opened the first time a job writes a workbook.
#include <xlsxwriter.h>

#include "platform/shared_library.h"

namespace folio::engine {

// The functions taken from the library, each named once.
#define FOLIOPRN_XLSXWRITER_FUNCTIONS(X) \
  X(format_set_align)                    \
  X(format_set_bold)                     \
  X(format_set_font_name)                \
  X(format_set_font_size)                \
  X(format_set_italic)                   \
  X(lxw_strerror)                        \
  X(lxw_workbook_free)                   \
  X(workbook_add_format)                 \
  X(workbook_add_worksheet)              \
  X(workbook_close)                      \
  X(workbook_new_opt)                    \
  X(workbook_validate_sheet_name)        \
  X(worksheet_fit_to_pages)              \
  X(worksheet_insert_image_buffer_opt)   \
  X(worksheet_set_column)                \
  X(worksheet_write_string)

struct XlsxwriterFunctions {
  FOLIOPRN_XLSXWRITER_FUNCTIONS(FOLIOPRN_LIBRARY_POINTER)
};

// The one copy of the process; problem() says why there is none.
const platform::SharedLibrary<XlsxwriterFunctions>& libxlsxwriter();

}  // namespace folio::engine
