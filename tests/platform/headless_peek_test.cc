#include <gtest/gtest.h>

#include "platform/headless.h"

namespace spc {
namespace {

TEST(HeadlessPeekKey, LooksWithoutTaking) {
  HeadlessFrontEnd fe;
  fe.Feed("\"a\" F1");
  EXPECT_EQ(fe.PeekKey(), Key("a"));
  EXPECT_EQ(fe.PeekKey(), Key("a"));
  EXPECT_EQ(fe.PollKey(), Key("a"));
  EXPECT_EQ(fe.PeekKey(), key::Extended(key::kF1));
  EXPECT_EQ(fe.WaitKey(), key::Extended(key::kF1));
  EXPECT_EQ(fe.PeekKey(), std::nullopt);
}

TEST(HeadlessPeekKey, LookingIsNoWaitingForAKey) {
  // A long batch walk looks between its steps far more often than the idle-poll limit.
  HeadlessFrontEnd fe;
  for (int i = 0; i < 3 * HeadlessFrontEnd::kIdlePollLimit; ++i)
    ASSERT_EQ(fe.PeekKey(), std::nullopt);
  fe.Feed("x");
  EXPECT_EQ(fe.PollKey(), Key("x"));
}

}  // namespace
}  // namespace spc
