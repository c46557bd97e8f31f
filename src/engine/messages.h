#pragma once
// The engine's message table, group 12 of the toolkit's Spanish messages. Texts are stored in
// Windows-1252, as the program shows them.
#include <string_view>

namespace folio::engine {

// Entry n of group `group`; the empty text for any number outside the table.
std::string_view VANTO_MESSAGES(int group, int n);

}  // namespace folio::engine
