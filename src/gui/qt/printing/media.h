#pragma once
// Paper for a desktop print job: a Windows paper-size number as a Qt page size and as the IPP
// media name CUPS takes, and the paper a printer uses when the job names none.
#include <QPageSize>
#include <optional>
#include <string>

namespace folio::gui {

// nullopt for a number that stands for no known size (the reserved 48 and 49, 0, 119 on).
std::optional<QPageSize> pageSizeOf(int paper);

// The PWG name ("iso_a4_210x297mm") of a size, as the media job attribute wants it.
std::string ippMediaName(const QPageSize& size);

// The printer's own default paper (its media-default), else the system's.
QPageSize defaultPageSize(const std::string& printerMediaDefault);

}  // namespace folio::gui
