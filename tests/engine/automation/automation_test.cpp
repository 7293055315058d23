// The automation driver's line protocol: one answer per command, errors answered, never thrown.

#include "engine/automation/automation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace kx {
namespace {

using nlohmann::json;

Automation MakeDriver() {
  Automation driver;
  driver.AddCommand("echo", [](const json& cmd) { return AutomationOk(cmd.value("x", json())); });
  driver.AddCommand("frames",
                    [](const json& cmd) { return AutomationOk(cmd.at("frames").get<int>()); });
  driver.AddCommand("lookup", [](const json&) {
    return AutomationOk(std::vector<int>{}.at(3));  // a handler's own library error
  });
  return driver;
}

struct LineCase {
  const char* what;
  std::string line;
  const char* errorStart;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class BadLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(BadLines, AreAnsweredWithAnError) {
  Automation driver = MakeDriver();
  json answer;
  ASSERT_NO_THROW(answer = driver.HandleLine(GetParam().line));
  EXPECT_EQ(answer["ok"], false) << answer;
  ASSERT_TRUE(answer["error"].is_string()) << answer;
  EXPECT_TRUE(answer["error"].get<std::string>().starts_with(GetParam().errorStart)) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLines,
    ::testing::Values(LineCase{"malformed", R"({"cmd": "echo")", "malformed command: parse error"},
                      LineCase{"deeply nested", std::string(10000, '['), "malformed command"},
                      LineCase{"not an object", R"(["echo"])", "a command is an object"},
                      LineCase{"cmd not a text", R"({"cmd": 5})", "a command is an object"},
                      LineCase{"no cmd", R"({"frames": 5})", "a command is an object"},
                      LineCase{"unknown command", R"({"cmd": "fly"})", "unknown command \"fly\""},
                      LineCase{"wrong argument type", R"({"cmd": "frames", "frames": "ten"})",
                               "bad arguments"},
                      LineCase{"missing argument", R"({"cmd": "frames"})", "bad arguments"},
                      LineCase{"handler's own error", R"({"cmd": "lookup"})", "bad arguments"}));

TEST(Automation, AnswersGoodCommandsAndStopsAtQuit) {
  Automation driver = MakeDriver();
  driver.AddCommand("quit", [&driver](const json&) {
    driver.RequestQuit();
    return AutomationOk();
  });
  std::istringstream in(
      "{\"cmd\":\"echo\",\"x\":[1,\"a\"]}\n"
      "   \n"
      "{\"cmd\":\"echo\"}\n"
      "{\"cmd\":\"\xff\xfe\"}\n"
      "{\"cmd\":\"quit\"}\n"
      "{\"cmd\":\"echo\",\"x\":2}\n");
  std::ostringstream out;
  EXPECT_EQ(driver.Run(in, out), 0);
  std::istringstream answers(out.str());
  std::vector<json> lines;
  for (std::string line; std::getline(answers, line);) lines.push_back(json::parse(line));
  ASSERT_EQ(lines.size(), 4u);  // the blank line gets none, nothing after quit is read
  EXPECT_EQ(lines[0], json::parse(R"({"ok": true, "value": [1, "a"]})"));
  EXPECT_EQ(lines[1], json::parse(R"({"ok": true})"));
  EXPECT_EQ(lines[2]["ok"], false);
  EXPECT_EQ(lines[3], json::parse(R"({"ok": true})"));
}

}  // namespace
}  // namespace kx
