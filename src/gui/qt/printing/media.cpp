/*
 * Converts paper sizes between Qt, the PWG names of CUPS and the system's default paper. Lookups
 * that find nothing give an empty result, except defaultPageSize(), which falls back to the system
 * paper.
 */
#include "gui/qt/printing/media.h"

#include <cups/cups.h>

#include <QSizeF>

#include "platform/paper.h"

namespace folio::gui {
namespace {

std::optional<QPageSize> fromPwg(pwg_media_t* media) {
  if (!media || media->width <= 0 || media->length <= 0) return std::nullopt;
  // PWG sizes are in hundredths of a millimetre: 21000 by 29700 gives 210 by 297.
  QSizeF mm(media->width / 100.0, media->length / 100.0);
  return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

}  // namespace

std::optional<QPageSize> pageSizeOf(int paper) {
  QPageSize::PageSizeId id = QPageSize::id(paper);
  if (id == QPageSize::Custom) return std::nullopt;
  return QPageSize(id);
}

std::string ippMediaName(const QPageSize& size) {
  QSizeF mm = size.size(QPageSize::Millimeter);
  // Adding 0.5 rounds to the nearest hundredth; a bare cast would cut 21589.99 to 21589.
  pwg_media_t* media = pwgMediaForSize(int(mm.width() * 100 + 0.5), int(mm.height() * 100 + 0.5));
  return media && media->pwg ? media->pwg : std::string();
}

QPageSize defaultPageSize(const std::string& printerMediaDefault) {
  if (!printerMediaDefault.empty())
    if (auto size = fromPwg(pwgMediaForPWG(printerMediaDefault.c_str()))) return *size;
  platform::SystemPaper paper = platform::systemPaper();
  return QPageSize(QSizeF(paper.widthPoints, paper.heightPoints), QPageSize::Point, QString(),
                   QPageSize::FuzzyMatch);
}

}  // namespace folio::gui
