#pragma once
#include <com/sun/star/uno/XInterface.hpp>
#include <memory>

#include "office/office.h"

namespace folio::office {

// Loads a new hidden spreadsheet through the office's desktop and takes its first sheet.
std::unique_ptr<SpreadsheetDocument> newHiddenSpreadsheet(
    const css::uno::Reference<css::uno::XInterface>& desktop);

}  // namespace folio::office
