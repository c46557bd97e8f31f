// The message table by name and by number: the same 44 Windows-1252 texts.
#include "engine/messages.h"

#include <gtest/gtest.h>

namespace folio::engine {
namespace {

TEST(Messages, EveryNameIsTheEntryOfItsNumber) {
  for (int n = 1; n <= 44; ++n)
    EXPECT_EQ(message(static_cast<Message>(n)), VANTO_MESSAGES(12, n)) << n;
  EXPECT_EQ(message(Message::PreviewPending),
            "Vista previa de impresi\xF3n pendiente, ci\xE9rrela primero");
  EXPECT_EQ(message(Message::NextSearchTip), "Sig. b\xFAsqueda");
  EXPECT_EQ(message(Message::NoOpenCalc), "No se detect\xF3 OpenCalc !!!");
}

}  // namespace
}  // namespace folio::engine
