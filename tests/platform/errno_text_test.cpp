// The system's errors in Spanish from our own table, in either encoding, whatever the locale.
#include "platform/errno_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace folio::platform {
namespace {

TEST(ErrnoText, SpanishInBothEncodingsAndANumberForTheRest) {
  EXPECT_EQ(errnoTextUtf8(ENOENT), "no existe el archivo o la carpeta");
  EXPECT_EQ(errnoText(ENOSPC), "no queda espacio en el disco");
  EXPECT_EQ(errnoTextUtf8(ECONNREFUSED), "conexi\xC3\xB3n rechazada");
  EXPECT_EQ(errnoText(ECONNREFUSED), "conexi\xF3n rechazada");
  EXPECT_EQ(errnoText(9999), "error del sistema 9999");
}

}  // namespace
}  // namespace folio::platform
