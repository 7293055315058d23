#include "engine/app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

TEST(Settings, ReadsKeyValueLinesAndLogsTheUnreadableOnes) {
  log::Clear();
  const kxtest::TempDir dir;
  const std::filesystem::path file = dir / "settings.ini";
  std::ofstream(file) << "# identifiers\n"
                         "ads.app_key = abc 123   \n"
                         "\n"
                         "language=zh-TW # override\n"
                         "just words\n"
                         "empty =\n";
  Settings settings;
  settings.Set("language", "en");
  settings.LoadFile(file.string());
  settings.LoadFile((file.string() + ".missing"));

  EXPECT_EQ(settings.Get("ads.app_key"), "abc 123");
  EXPECT_EQ(settings.Get("language"), "zh-TW");  // the file overrides what was set before
  EXPECT_TRUE(settings.Has("empty"));
  EXPECT_EQ(settings.Get("empty", "fallback"), "");
  EXPECT_EQ(settings.Get("absent", "fallback"), "fallback");
  EXPECT_FALSE(settings.Has("just words"));
  ASSERT_EQ(log::Lines().size(), 2u);
  EXPECT_EQ(log::Lines()[0].text, file.string() + ":5: expected \"key = value\"");
  // A missing file is said, not passed over as a file without settings.
  EXPECT_EQ(log::Lines()[1].text, "settings file \"" + file.string() +
                                      ".missing\" cannot be read; no settings taken from it");
  // Values are never written to the log.
  EXPECT_FALSE(log::Contains("abc"));
}

}  // namespace
}  // namespace kx
