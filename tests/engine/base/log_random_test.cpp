// The kept log and the seedable random source.

#include <gtest/gtest.h>

#include <set>

#include "engine/base/log.h"
#include "engine/base/random.h"

namespace kx {
namespace {

TEST(Log, KeepsEveryLineInOrderAndHandsOutNewOnesOnce) {
  log::Clear();
  log::Info("StageManager.GameStart");
  log::Warning("a warning");
  EXPECT_EQ(log::TakeNew().size(), 2u);
  log::Error("UIManageris nothing");
  const std::vector<LogLine> fresh = log::TakeNew();
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].level, LogLevel::Error);
  EXPECT_EQ(fresh[0].text, "UIManageris nothing");  // exactly as written, no prefix
  EXPECT_TRUE(log::TakeNew().empty());
  ASSERT_EQ(log::Lines().size(), 3u);
  EXPECT_EQ(log::Lines()[1].level, LogLevel::Warning);
  EXPECT_TRUE(log::Contains("GameStart"));
  log::Clear();
  EXPECT_FALSE(log::Contains("GameStart"));
  log::Info("after");
  EXPECT_EQ(log::TakeNew().size(), 1u);
}

// A run nobody reads stays flat: the newest lines are kept and the reader learns how many
// unread ones it missed; lines already taken never count as dropped.
TEST(Log, KeepsOnlyTheNewestLinesAndCountsTheUnreadOnesDropped) {
  log::Clear();
  log::SetEcho(false);
  for (int i = 0; i < 10; ++i) log::Info("read " + std::to_string(i));
  log::TakeNew();
  const std::size_t extra = 250;
  for (std::size_t i = 0; i < log::kKeptLines + extra; ++i) log::Info("line " + std::to_string(i));
  EXPECT_EQ(log::Lines().size(), log::kKeptLines);
  std::size_t dropped = 0;
  const std::vector<LogLine> fresh = log::TakeNew(&dropped);
  EXPECT_EQ(dropped, extra);
  ASSERT_EQ(fresh.size(), log::kKeptLines);
  EXPECT_EQ(fresh.front().text, "line " + std::to_string(extra));
  EXPECT_EQ(fresh.back().text, "line " + std::to_string(log::kKeptLines + extra - 1));
  log::Info("next");
  EXPECT_EQ(log::TakeNew(&dropped).size(), 1u);
  EXPECT_EQ(dropped, 0u);
  log::SetEcho(true);
  log::Clear();
}

TEST(Random, SameSeedGivesTheSameNumbers) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Value(), b.Value());
}

TEST(Random, RangesStayInsideAndCoverTheirBounds) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int x = r.Range(-3, 4);
    ASSERT_GE(x, -3);
    ASSERT_LT(x, 4);
    seen.insert(x);
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    const float f = r.Range(2.0f, 2.5f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_GE(r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
            std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace kx
