#pragma once
// The program keeps its texts in Windows-1252; Qt wants Unicode. These two are the only
// crossing points, so every window shows the same letters the engine stored.
#include <QString>
#include <string>
#include <string_view>

namespace folio::gui {

QString toQt(std::string_view cp1252);
std::string fromQt(const QString& text);  // a character 1252 cannot hold becomes "?"

}  // namespace folio::gui
