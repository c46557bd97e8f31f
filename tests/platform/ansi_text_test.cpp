// Readable UTF-8 literals become the Windows-1252 bytes the program shows.
#include "platform/ansi_text.h"

#include <gtest/gtest.h>

namespace folio::platform {
namespace {

TEST(AnsiLiteral, HoldsTheWindows1252Bytes) {
  EXPECT_EQ("No se pudo crear el archivo de impresión en "_ansi,
            "No se pudo crear el archivo de impresi\xF3n en ");
  EXPECT_EQ("Año ñ ü € … Ÿ"_ansi, "A\xF1o \xF1 \xFC \x80 \x85 \x9F");
  EXPECT_EQ("plain ASCII\r\n"_ansi, "plain ASCII\r\n");
  EXPECT_EQ(""_ansi, "");
  // The same literal is converted once and kept.
  EXPECT_EQ(&"Información"_ansi, &"Información"_ansi);
}

}  // namespace
}  // namespace folio::platform
