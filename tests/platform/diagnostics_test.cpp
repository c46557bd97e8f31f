// Every stderr line is one line: a log reader or a service's journal never sees a box's line
// breaks or a raw control byte from a report or file name.
#include "platform/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace folio::platform {
namespace {

TEST(OneLine, LineBreaksBecomeOneBlankAndControlsAQuestionMark) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"La sintaxis es:\n\rFolioprn", "La sintaxis es: Folioprn"},
      {"no asociado\r\rGuardado en:\r/tmp/x.pdf", "no asociado Guardado en: /tmp/x.pdf"},
      {"a\r\n\r\nb\n", "a b "},
      {"tab\there", "tab here"},
      {std::string("esc\x1B[31m bell\x07 nul") + std::string(1, '\0') + "!",
       "esc?[31m bell? nul?!"},
      {"del\x7F", "del?"},
      {"c1 \xC2\x81 and \xC2\x9D", "c1 ? and ?"},
      {"acentos \xC3\xA1\xC3\xB1 \xE2\x82\xAC \xC2\xA0ok", "acentos \xC3\xA1\xC3\xB1 \xE2\x82\xAC \xC2\xA0ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(oneLine(c.in), c.out) << c.in;
}

TEST(Diagnostic, WindowsBytesAreOneUtf8Line) {
  ::testing::internal::CaptureStderr();
  // 0x81 is undefined in Windows-1252 and would come out as a C1 control.
  diagnostic("no se imprimi\xF3 A\rB\x81.TXT");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "folioprn: no se imprimió A B?.TXT\n");
}

}  // namespace
}  // namespace folio::platform
