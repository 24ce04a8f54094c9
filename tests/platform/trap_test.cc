/*
 * Checks how an operation that fails with a DOS error is repeated, skipped, abandoned or ended.
 * Guarded runs the operation and, when it throws, asks an ErrorTrap what to do; ScriptedTrap gives
 * prepared answers and keeps the questions for the tests to compare. The last test covers the rule
 * table that picks a result from the place and code of an error.
 */
#include "platform/trap.h"

#include <gtest/gtest.h>

#include <vector>

namespace spc {
namespace {

// A trap that answers from a list and records what it was asked.
class ScriptedTrap : public ErrorTrap {
 public:
  explicit ScriptedTrap(std::vector<TrapAction> answers) : answers_(std::move(answers)) {}
  TrapAction Handle(int place, int code) override {
    asked.push_back({place, code});
    // at() throws when the trap is asked more often than answers were prepared, so an unexpected
    // extra question fails the test and does not loop.
    TrapAction a = answers_.at(next_++);
    return a;
  }
  std::vector<std::pair<int, int>> asked;

 private:
  std::vector<TrapAction> answers_;
  size_t next_ = 0;
};

TEST(Guarded, SucceedsWithoutAskingTheTrap) {
  ScriptedTrap trap({});
  int runs = 0;
  EXPECT_TRUE(Guarded(trap, 10, [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(trap.asked.empty());
}

TEST(Guarded, RetryRunsTheVerySameOperationAgain) {
  ScriptedTrap trap({TrapAction::kRetry, TrapAction::kRetry});
  int runs = 0;
  // Runs 1 and 2 throw and use up the two retries; run 3 succeeds, so Guarded returns true after
  // two questions, both with place 42 and code 71.
  EXPECT_TRUE(Guarded(trap, 42, [&] {
    if (++runs < 3) throw DosError(dos::kDiskNotReady, "A:");
  }));
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(trap.asked, (std::vector<std::pair<int, int>>{{42, 71}, {42, 71}}));
}

TEST(Guarded, GoOnAbandonAndEnd) {
  // The operation fails on each call, so the outcome depends on the answer alone: going on returns
  // false to the caller, while the other two leave by different exception types.
  auto fail = [] { throw DosError(dos::kDiskFull, "x"); };
  ScriptedTrap go_on({TrapAction::kGoOn});
  EXPECT_FALSE(Guarded(go_on, 1, fail));
  ScriptedTrap abandon({TrapAction::kAbandon});
  EXPECT_THROW(Guarded(abandon, 1, fail), AbandonOperation);
  ScriptedTrap end({TrapAction::kEnd});
  EXPECT_THROW(Guarded(end, 1, fail), ProgramEnd);
}

// An empty code list matches any code. Place 100 with code 61 also fits the third rule, but the
// first one stands earlier and gives 1. Place 110 with code 61 is not in its own rule's list and
// falls through to the general rule, 3. Code 53 fits nothing and gets the default, 9.
TEST(TrapRules, FirstMatchingRuleWins) {
  const std::vector<TrapRule> rules = {
      {100, {}, 1},        // any code at place 100
      {110, {75, 76}, 2},  // some codes at place 110
      {TrapRule::kAnyPlace, {61, 67}, 3},
      {TrapRule::kAnyPlace, {70}, 4},
  };
  struct Case {
    int place, code, want;
  };
  const Case cases[] = {{100, 61, 1}, {110, 75, 2}, {110, 61, 3}, {110, 53, 9},
                        {5, 67, 3},   {5, 70, 4},   {5, 53, 9}};
  for (const Case& c : cases)
    EXPECT_EQ(MatchTrapRule(rules, c.place, c.code, 9), c.want) << c.place << "/" << c.code;
}

}  // namespace
}  // namespace spc
