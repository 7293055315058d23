// JSON parsing with its nesting limit and error positions, configuration assets, and the
// resource loader's files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/resources/json_fields.h"
#include "engine/resources/resources.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

const fs::path kData =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "engine";

std::string Nested(int depth, std::string_view open, std::string_view inner,
                   std::string_view close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

struct ParseCase {
  const char* what;
  std::string text;
  bool ok;
  const char* errorFragment;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.what; }

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, AcceptsOrNamesTheProblem) {
  const ParseCase& c = GetParam();
  std::string error;
  auto json = ParseJson(c.text, error);
  EXPECT_EQ(json.has_value(), c.ok) << error;
  EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Parse,
    ::testing::Values(
        ParseCase{"at the limit", Nested(96, "[", "1", "]"), true, ""},
        ParseCase{"one past the limit", Nested(97, "[", "1", "]"), false, "nested deeper than 96"},
        ParseCase{"10000 lists", Nested(10000, "[", "", "]"), false, "nested deeper than 96"},
        ParseCase{"10000 objects", Nested(10000, "{\"a\":", "0", "}"), false, "nested deeper"},
        ParseCase{"10000 unclosed", std::string(10000, '['), false, "nested deeper"},
        ParseCase{"brackets inside texts", "[\"[[[[" + std::string(200, '{') + "\\\"[[\"]", true,
                  ""},
        ParseCase{"error position", "{\n  \"a\": 1,\n  oops\n}", false, "line 3, column"},
        ParseCase{"empty", "", false, "parse error"},
        // The library throws an out-of-range error, not a parse error, for these.
        ParseCase{"a number too large for a double", R"({"radius": 1e999})", false,
                  "number overflow parsing '1e999'"},
        ParseCase{"a negative one", "[-1e400]", false, "number overflow"}));

class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    log::Clear();
    fs::create_directories(dir / "Sub");
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  kxtest::TempDir temp;
  const fs::path& dir = temp.path();
  Resources resources{dir};
};

TEST_F(Content, MalformedJsonIsLoggedWithItsFileAndPlace) {
  Write("Sub/Bad.json", "{\n  \"a\": [1, 2,\n}");
  Write("Sub/Deep.json", Nested(10000, "[", "", "]"));
  EXPECT_FALSE(resources.LoadJson("Sub/Bad"));
  EXPECT_FALSE(resources.LoadTemplate("Sub/Deep"));
  ASSERT_EQ(log::Lines().size(), 2u);
  EXPECT_TRUE(log::Lines()[0].text.starts_with((dir / "Sub/Bad.json").string() + ": parse error"));
  EXPECT_NE(log::Lines()[0].text.find("line 3, column"), std::string::npos);
  EXPECT_EQ(log::Lines()[1].text,
            (dir / "Sub/Deep.json").string() + ": nested deeper than 96 levels");
}

TEST_F(Content, ListsAndTextsByResourcePath) {
  Write("Sub/Level_02.json", "{}");
  Write("Sub/Level_01.json", "{}");
  Write("Sub/notes.txt", "盤面\n");
  fs::create_directories(dir / "Sub/Deeper");
  Write("Sub/Deeper/Level_00.json", "{}");
  EXPECT_EQ(resources.List("Sub", ".json"),
            (std::vector<std::string>{"Sub/Level_01", "Sub/Level_02"}));
  EXPECT_EQ(resources.LoadTemplates("Sub").size(), 2u);
  EXPECT_EQ(resources.LoadText("Sub/notes", ".txt"), "盤面\n");
  EXPECT_TRUE(resources.Exists("Sub/Level_01", ".json"));
  EXPECT_FALSE(resources.Exists("Sub/Level_03", ".json"));
  EXPECT_TRUE(resources.List("Nowhere", ".json").empty());
  EXPECT_EQ(log::Lines().size(), 0u);
}

struct Inner : Reflectable {
  float gravity = 9.81f;
  int lives = 3;
  void VisitFields(FieldVisitor& v) override {
    v("gravity", gravity);
    v("lives", lives);
  }
};

struct WallTuning : Reflectable {
  float rotateSpeed = 90;
  int maxTurns = 4;
  std::string theme = "day";
  Inner inner;
  void VisitFields(FieldVisitor& v) override {
    v("rotateSpeed", rotateSpeed);
    v("maxTurns", maxTurns);
    v("theme", theme);
    v("inner", inner);
  }
};

TEST(ConfigAsset, FieldsLeftOutKeepTheirDefaultsAndBadOnesAreLogged) {
  log::Clear();
  Resources resources(kData);
  WallTuning tuning;
  EXPECT_FALSE(resources.LoadConfig("wall_tuning", tuning));  // one field was wrong
  EXPECT_EQ(tuning.rotateSpeed, 45);
  EXPECT_EQ(tuning.maxTurns, 4);
  EXPECT_EQ(tuning.theme, "day");
  EXPECT_EQ(tuning.inner.lives, 9);  // from the asset it names
  EXPECT_EQ(tuning.inner.gravity, 9.81f);
  const std::string file = (kData / "wall_tuning.json").string();
  ASSERT_EQ(log::Lines().size(), 2u);
  EXPECT_EQ(log::Lines()[0].text, file + ": field 'theme': expected a text, found number");
  EXPECT_EQ(log::Lines()[1].text, file + ": unknown field 'unknown'");
}

TEST_F(Content, ConfigThatIsNotAnObjectOrIsMissingIsLogged) {
  Write("List.json", "[1, 2]");
  WallTuning tuning;
  EXPECT_FALSE(resources.LoadConfig("List", tuning));
  EXPECT_FALSE(resources.LoadConfig("Missing", tuning));
  EXPECT_FALSE(resources.LoadConfig("Missing", tuning));
  EXPECT_EQ(tuning.rotateSpeed, 90);
  ASSERT_EQ(log::Lines().size(), 2u);
  EXPECT_EQ(log::Lines()[0].text,
            (dir / "List.json").string() + ": a configuration asset must be a JSON object");
  EXPECT_EQ(log::Lines()[1].text, "missing resource: " + (dir / "Missing.json").string());
}

// Numbers the fields cannot hold are refused with the field's name; the field keeps its value.
TEST_F(Content, NumbersOutOfTheFieldsRangeAreLoggedAndLeaveTheField) {
  Write("Huge.json", R"({"maxTurns": 3000000000, "rotateSpeed": 1e300,
                         "inner": {"lives": -2147483649, "gravity": -1e39}})");
  Write("Overflow.json", R"({"maxTurns": 1e999})");
  WallTuning tuning;
  EXPECT_FALSE(resources.LoadConfig("Huge", tuning));
  EXPECT_FALSE(resources.LoadConfig("Overflow", tuning));
  EXPECT_EQ(tuning.maxTurns, 4);
  EXPECT_EQ(tuning.rotateSpeed, 90);
  EXPECT_EQ(tuning.inner.lives, 3);
  EXPECT_EQ(tuning.inner.gravity, 9.81f);
  const std::string huge = (dir / "Huge.json").string();
  std::vector<std::string> lines;
  for (const LogLine& line : log::Lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       huge + ": field 'rotateSpeed': number 1e+300 is out of range",
                       huge + ": field 'maxTurns': integer 3000000000 is out of range",
                       huge + ": field 'inner.gravity': number -1e+39 is out of range",
                       huge + ": field 'inner.lives': integer -2147483649 is out of range",
                       (dir / "Overflow.json").string() + ": number overflow parsing '1e999'"}));
}

}  // namespace
}  // namespace kx
