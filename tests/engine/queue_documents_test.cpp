// How the program reads the placement its queue asks for.
#include "engine/queue_documents.h"

#include <gtest/gtest.h>

namespace folio::engine {
namespace {

TEST(QueueDocuments, ReadsWhatTheBackendWritesAndNothingElse) {
  auto unique = parseQueueDocuments("unique 0640");
  ASSERT_TRUE(unique);
  EXPECT_FALSE(unique->replace);
  EXPECT_EQ(unique->mode, 0640u);
  auto replace = parseQueueDocuments("replace 0664");
  ASSERT_TRUE(replace);
  EXPECT_TRUE(replace->replace);
  EXPECT_EQ(replace->mode, 0664u);
  for (const char* wrong :
       {"", "unique", "unique 0666", "unique 0755", "keep 0640", "unique 64x", "unique  0640"})
    EXPECT_FALSE(parseQueueDocuments(wrong)) << wrong;
}

}  // namespace
}  // namespace folio::engine
