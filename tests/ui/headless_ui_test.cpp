#include "ui/headless_ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace folio::gui {
namespace {

// Without a screen a list takes an entry without asking; the stderr line says which and why.
TEST(HeadlessUi, AListSaysWhetherItTookThePreselectedOrTheFirstEntry) {
  struct Case {
    std::optional<int> preselected;
    const char* says;
  };
  for (const Case& c :
       {Case{1, "Impresoras: Laser (sin pantalla: opción preseleccionada)\n"},
        Case{std::nullopt, "Impresoras: Office (sin pantalla: primera opción)\n"}}) {
    HeadlessUi ui;
    ::testing::internal::CaptureStderr();
    const ListChoice choice = ui.chooseFromList({"Impresoras", {"Office", "Laser"}, c.preselected});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(choice.index, c.preselected.value_or(0));
    EXPECT_NE(said.find(c.says), std::string::npos) << said;  // stderr is UTF-8, as this file
  }
}

}  // namespace
}  // namespace folio::gui
