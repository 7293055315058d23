// The automation driver over a booted game: every command, its errors (which change
// nothing), overloads chosen by JSON types, and the real binary on pipes.

#include "engine/automation/automation.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <memory>
#include <sstream>

#include "engine/app/engine_commands.h"
#include "engine/base/log.h"
#include "engine/storage/key_value_store.h"
#include "game/boot/automation_commands.h"
#include "game/core/msg_manager.h"
#include "game/stage/stage_manager.h"
#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace {

using gametest::GameTest;
using nlohmann::json;

class Driver : public GameTest {
 protected:
  void Attach() {
    driver = std::make_unique<kx::Automation>();
    kx::AddEngineCommands(*driver, game->scene(), &game->store(), gametest::TestGame::kFrame);
    AddGameCommands(*driver, game->session());
  }
  void First() {
    FirstLaunch();
    Attach();
  }
  void Later() {
    LaterLaunch();
    Attach();
  }
  json Do(std::string_view line) { return driver->HandleLine(line); }
  /// The "messages" answer without the wall's per-step control-button chatter.
  json Messages() {
    json list = json::array();
    for (const json& m : Value(R"({"cmd":"messages"})")) {
      if (m.value("name", "") != "HudControlButton") list.push_back(m);
    }
    return list;
  }
  json Value(std::string_view line) {
    const json answer = Do(line);
    EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
    return answer.contains("value") ? answer["value"] : json();
  }
  /// What an error must leave alone.
  json State() {
    return {{"frame", game->scene().time().frameCount},
            {"store", Value(R"({"cmd":"store"})")},
            {"status", static_cast<int>(game->stages().currentStageStatus)}};
  }

  std::unique_ptr<kx::Automation> driver;
};

void ExpectError(const json& answer, std::string_view line) {
  EXPECT_EQ(answer.value("ok", true), false) << line << " -> " << answer.dump();
  EXPECT_TRUE(answer.contains("error") && answer["error"].is_string() &&
              !answer["error"].get<std::string>().empty())
      << line << " -> " << answer.dump();
}

TEST_F(Driver, TickRunsFramesAndAnswersTheFrameAndTheClock) {
  First();
  const json a = Do(R"({"cmd":"tick","frames":59})");
  EXPECT_EQ(a, (json{{"ok", true}, {"frame", 60}, {"time", a["time"]}}));
  EXPECT_NEAR(a["time"].get<double>(), 1.0, 1e-4);
  EXPECT_EQ(Do(R"({"cmd":"tick"})")["frame"], 61);
  EXPECT_EQ(Do(R"({"cmd":"tick","frames":0})")["frame"], 61);
}

struct GetCase {
  const char* path;
  json value;
};

class DriverGet : public Driver, public ::testing::WithParamInterface<GetCase> {};

TEST_P(DriverGet, ReadsServiceFieldsNestedRecordsListsAndReferences) {
  First();
  EXPECT_EQ(Value(json{{"cmd", "get"}, {"path", GetParam().path}}.dump()), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DriverGet,
    ::testing::Values(GetCase{"StageManager.currentStageStatus", 2},  // enums as integers
                      GetCase{"StageManager.currentStage", "Level_01"},
                      GetCase{"StageManager.mainConfig.maxBallSkin", 3},
                      GetCase{"StageManager.ballSkinConfig.ballSkinTry[1]", true},
                      GetCase{"UserDataManager.getThemeData", json::array({1, 0, 0})},
                      GetCase{"UserDataManager.getThemeData[0]", 1},
                      GetCase{"UserDataManager.getThemeData.2", 0},
                      GetCase{"UIManager.levelsPerUnit", 10},
                      GetCase{"InputManager.myCamera", "Game/Main Camera"},  // a component
                      GetCase{"CameraController.IsOn", false}));

TEST_F(Driver, AReferenceToADestroyedObjectReadsNull) {
  First();
  Value(R"({"cmd":"call","path":"StageManager.GameExit"})");
  EXPECT_EQ(Value(R"({"cmd":"get","path":"StageManager.currentStage"})"), json());
}

TEST_F(Driver, CallRunsAnOperationWithItsArguments) {
  First();
  const json answer =
      Do(R"({"cmd":"call","path":"UserDataManager.SetMainLevelData","args":[5,2]})");
  EXPECT_EQ(answer, (json{{"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(Value(R"({"cmd":"get","path":"UserDataManager.mainMaxLevel"})"), 5);
  EXPECT_EQ(Value(R"({"cmd":"store","key":"main_level_stars5"})"), 2);
  EXPECT_EQ(Value(R"({"cmd":"call","path":"UserDataManager.GetMainLevelStars","args":[5]})"), 2);
  EXPECT_EQ(Value(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[7]})"), 7);
  EXPECT_EQ(Value(R"({"cmd":"call","path":"UserDataManager.CostCoins","args":[8]})"), false);
  // An enum argument is its integer.
  Value(R"({"cmd":"call","path":"StageManager.ChangeStageStatus","args":[1]})");
  EXPECT_EQ(game->stages().currentStageStatus, StageStatus::PreStart);
}

TEST_F(Driver, AnOverloadIsChosenByTheArgumentsJsonTypes) {
  First();
  Value(R"({"cmd":"call","path":"UserDataManager.SetMainLevelData","args":[2,3]})");
  Value(R"({"cmd":"call","path":"UserDataManager.SetMainLevelData","args":[3,1]})");
  EXPECT_EQ(Value(R"({"cmd":"call","path":"UserDataManager.GetMainLevelTotalStars"})"), 4);
  EXPECT_EQ(Value(R"({"cmd":"call","path":"UserDataManager.GetMainLevelTotalStars","args":[3,3]})"),
            1);

  Value(R"({"cmd":"call","path":"UserDataManager.SetUserData","args":["a",3]})");
  Value(R"({"cmd":"call","path":"UserDataManager.SetUserData","args":["b",2.5]})");
  Value(R"({"cmd":"call","path":"UserDataManager.SetUserData","args":["c","three"]})");
  EXPECT_EQ(game->store().Find("a"), std::optional<kx::StoreValue>(3));
  EXPECT_EQ(game->store().Find("b"), std::optional<kx::StoreValue>(2.5f));
  EXPECT_EQ(game->store().Find("c"), std::optional<kx::StoreValue>(std::string("three")));
  // No overload takes a boolean.
  ExpectError(Do(R"({"cmd":"call","path":"UserDataManager.SetUserData","args":["d",true]})"),
              "bool");
  EXPECT_FALSE(game->store().HasKey("d"));
}

TEST_F(Driver, StoreAnswersOneValueNullForAMissingKeyOrEverything) {
  First();
  EXPECT_EQ(Value(R"({"cmd":"store","key":"get_theme_data0"})"), 1);
  const json missing = Do(R"({"cmd":"store","key":"user_coin"})");
  ASSERT_TRUE(missing.contains("value"));
  EXPECT_TRUE(missing["value"].is_null());
  Value(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[5]})");
  EXPECT_EQ(Value(R"({"cmd":"store"})"), (json{{"get_theme_data0", 1}, {"user_coin", 5}}));
}

TEST_F(Driver, LogAnswersTheLinesWrittenSinceTheLastLogCommand) {
  Later();
  Value(R"({"cmd":"log"})");
  // No stage: the ball is not there, which its accessor logs.
  ExpectError(Do(R"({"cmd":"get","path":"MainBallController.FreezeBall"})"), "no ball");
  EXPECT_EQ(Value(R"({"cmd":"log"})"),
            json::array({{{"level", "error"}, {"text", "MainBallControlleris nothing"}}}));
  EXPECT_EQ(Value(R"({"cmd":"log"})"), json::array());
}

TEST_F(Driver, MessagesAnswersEverySentMessageSinceTheLastCallHeardOrNot) {
  First();
  Value(R"({"cmd":"tick","frames":2})");
  EXPECT_EQ(Messages(), json::array({{{"name", "InstantLevel"}, {"args", json::object()}}}));
  Value(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[5]})");
  Value(R"({"cmd":"call","path":"StageManager.GameVictory"})");
  EXPECT_EQ(Value(R"({"cmd":"messages"})"),
            json::array({{{"name", "RefreshUserCoins"}, {"args", {{"coin", 5}}}},
                         {{"name", "LevelVictory"}, {"args", json::object()}}}));
  EXPECT_EQ(Value(R"({"cmd":"messages"})"), json::array());
}

// A driver that never asks keeps only the newest messages and log lines; the answer counts
// what was dropped.
TEST_F(Driver, UnreadMessagesAndLogLinesAreBoundedWithADroppedCount) {
  First();
  Value(R"({"cmd":"messages"})");
  Value(R"({"cmd":"log"})");
  const int calls = 10050;
  for (int i = 0; i < calls; ++i) {
    Value(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[1]})");
    ExpectError(Do(R"({"cmd":"call","path":"UserDataManager.SetMaxLevel","args":[99]})"),
                "refused with a line");
  }
  const json messages = Do(R"({"cmd":"messages"})");
  ASSERT_EQ(messages["value"].size(), 10000u);
  EXPECT_EQ(messages["dropped"], 50);
  EXPECT_EQ(messages["value"].back(),
            (json{{"name", "RefreshUserCoins"}, {"args", {{"coin", calls}}}}));
  const json log = Do(R"({"cmd":"log"})");
  EXPECT_EQ(log["value"].size(), kx::log::kKeptLines);
  EXPECT_EQ(log["dropped"], calls - kx::log::kKeptLines);
  EXPECT_EQ(Do(R"({"cmd":"messages"})"), (json{{"ok", true}, {"value", json::array()}}));
}

// Equal messages in a row (the wall's of every held step) answer one by one, in order with
// the others, and count against the bound one by one.
TEST_F(Driver, RepeatedMessagesAnswerOneByOneInOrderAndWithinTheBound) {
  First();
  Value(R"({"cmd":"messages"})");
  auto send = [](const std::string& name, int v) {
    Message m(name);
    m.AddArg("v", v);
    MsgManager::Instance()->SendMessage(m);
  };
  auto sent = [](const std::string& name, int v) {
    return json{{"name", name}, {"args", {{"v", v}}}};
  };
  for (const auto& [name, v] : {std::pair{"A", 1}, {"A", 1}, {"A", 2}, {"B", 2}, {"A", 2}}) {
    send(name, v);
  }
  EXPECT_EQ(Value(R"({"cmd":"messages"})"),
            json::array({sent("A", 1), sent("A", 1), sent("A", 2), sent("B", 2), sent("A", 2)}));

  send("A", 0);
  for (int i = 0; i < 10005; ++i) send("B", 1);
  send("C", 1);
  const json answer = Do(R"({"cmd":"messages"})");
  const json& kept = answer["value"];
  ASSERT_EQ(kept.size(), 10000u);
  EXPECT_EQ(answer["dropped"], 7);
  EXPECT_EQ(kept.front(), sent("B", 1));
  EXPECT_EQ(kept[9998], sent("B", 1));
  EXPECT_EQ(kept.back(), sent("C", 1));
}

TEST_F(Driver, FindDescribesALiveObjectAtAScenePath) {
  First();
  EXPECT_EQ(Value(R"({"cmd":"find","path":"Level_01/Ball"})"), (json{{"exists", true},
                                                                     {"active", true},
                                                                     {"layer", 8},
                                                                     {"position", {0.0, 1.5, 0.0}},
                                                                     {"rotation", 0.0},
                                                                     {"scale", {1.0, 1.0, 1.0}}}));
  EXPECT_EQ(Value(R"({"cmd":"find","path":"Level_01/Nothing"})"), (json{{"exists", false}}));
  Value(R"({"cmd":"call","path":"StageManager.GameExit"})");
  EXPECT_EQ(Value(R"({"cmd":"find","path":"Level_01/Ball"})"), (json{{"exists", false}}));
}

TEST_F(Driver, ThePinnedClockDatesATrialStart) {
  First();
  Value(R"({"cmd":"clock","pin":"2026-06-10 10:00:00"})");
  Value(R"({"cmd":"call","path":"UserDataManager.SetGetTrySkin","args":[0,2]})");
  EXPECT_EQ(Value(R"({"cmd":"store","key":"try_ball_skin_data2"})"), "2026-06-10 10:00:00");
  ExpectError(Do(R"({"cmd":"clock","pin":"tomorrow"})"), "bad pin");
  Value(R"({"cmd":"clock"})");
}

// Another program holds the save's write lock: no setter's answer calls its write done.
TEST_F(Driver, ASetterWhoseWriteTheStoreRefusedAnswersAnError) {
  First();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "player.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const char* line : {
           R"({"cmd":"call","path":"UserDataManager.SetUserData","args":["note",1]})",
           R"({"cmd":"call","path":"UserDataManager.SetMainLevelData","args":[3,2]})",
           R"({"cmd":"call","path":"UserDataManager.SetCurrentTheme","args":[1]})",
           R"({"cmd":"call","path":"UserDataManager.SetLanguage","args":[1]})",
           R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[5]})",
       }) {
    const json answer = Do(line);
    ExpectError(answer, line);
    EXPECT_NE(answer.value("error", "").find("player data store: cannot write"), std::string::npos)
        << answer.dump();
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Once the store takes writes again, so does the answer.
  EXPECT_EQ(Do(R"({"cmd":"call","path":"UserDataManager.SetCurrentTheme","args":[1]})"),
            (json{{"ok", true}, {"value", nullptr}}));
}

// Every one of these answers an error and leaves the game as it was.
class DriverError : public Driver, public ::testing::WithParamInterface<std::string> {};

TEST_P(DriverError, AnswersAnErrorAndChangesNothing) {
  First();
  Value(R"({"cmd":"messages"})");
  const json before = State();
  ExpectError(Do(GetParam()), GetParam());
  EXPECT_EQ(State(), before);
  EXPECT_EQ(Value(R"({"cmd":"messages"})"), json::array());
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, DriverError,
    ::testing::Values(
        // Malformed JSON and bad commands.
        "garbage", "{", "", "[1]", R"({"frames":2})", R"({"cmd":5})", R"({"cmd":"jump"})",
        std::string(100000, '[') + std::string(100000, ']'), "{\"cmd\":\"tick\",\"x\":\"\xff\"}",
        // Bad arguments.
        R"({"cmd":"tick","frames":-1})", R"({"cmd":"tick","frames":1.5})",
        R"({"cmd":"tick","frames":"3"})", R"({"cmd":"store","key":5})",
        // A number too large for a double; a count of frames no run could finish.
        R"({"cmd":"tick","frames":1e999})", R"({"cmd":"tick","frames":100000000000})",
        R"({"cmd":"find","path":7})", R"({"cmd":"clock","pin":12})",
        // Bad paths.
        R"({"cmd":"get"})", R"({"cmd":"get","path":""})", R"({"cmd":"get","path":"Nobody.x"})",
        R"({"cmd":"get","path":"StageManager.nothing"})",
        R"({"cmd":"get","path":"UserDataManager.getThemeData[3]"})",
        R"({"cmd":"get","path":"UserDataManager.getThemeData[-1]"})",
        R"({"cmd":"get","path":"StageManager.currentStageNum.x"})",
        // Bad calls: path, operation, argument count and kinds.
        R"({"cmd":"call","path":"UserDataManager"})",
        R"({"cmd":"call","path":"Nobody.AddCoins","args":[1]})",
        R"({"cmd":"call","path":"UserDataManager.Nothing"})",
        R"({"cmd":"call","path":"UserDataManager.AddCoins"})",
        R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[1,2]})",
        R"({"cmd":"call","path":"UserDataManager.AddCoins","args":["1"]})",
        R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[1.5]})",
        // An integer the operation's int cannot hold is refused, not wrapped.
        R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[4294967297]})",
        R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[18446744073709551615]})",
        R"({"cmd":"call","path":"UserDataManager.SetMainLevelData","args":[true,2]})",
        R"({"cmd":"call","path":"UserDataManager.SetMainLevelData","args":{"level":5}})",
        R"({"cmd":"call","path":"StageManager.GameStart","args":[null]})"));

// The real binary: answers in order, one line each; "quit" flushes and ends with 0 before
// reading further.
TEST_F(Driver, TheBinaryAnswersLineByLineAndQuitsCleanly) {
  gametest::KorvalixProcess korvalix({"--headless", "--automation", "--data-dir",
                                      dir.path().string(), "--content",
                                      gametest::TestContent().string(), "--frame-dt", "0.02"});
  ASSERT_TRUE(korvalix.running());
  korvalix.Write(R"({"cmd":"tick","frames":50})"
                 "\n"
                 "not json"
                 "\n"
                 R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[9]})"
                 "\n"
                 R"({"cmd":"quit"})"
                 "\n"
                 R"({"cmd":"tick"})");
  const json tick = json::parse(korvalix.ReadLine());
  EXPECT_EQ(tick["frame"], 50);
  EXPECT_NEAR(tick["time"].get<double>(), 1.0, 1e-4);
  EXPECT_EQ(json::parse(korvalix.ReadLine()).value("ok", true), false);
  EXPECT_EQ(json::parse(korvalix.ReadLine())["value"], 9);
  EXPECT_EQ(json::parse(korvalix.ReadLine()), (json{{"ok", true}}));
  EXPECT_EQ(korvalix.ReadLine(), "");  // nothing after quit
  const int status = korvalix.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(kx::KeyValueStore::Open(dir.path())->GetInt("user_coin"), 9);
}

}  // namespace
