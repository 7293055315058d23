// The life of a stage on the test content: paths, start, pause, resume, victory, defeat,
// retry through the darkening, exit and next stage, stars and their delayed HUD refresh, the
// trial candidates and the analytics lines.

#include "game/stage/stage_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/key_value_store.h"
#include "game/core/user_data_manager.h"
#include "game/rewards/skin_manager.h"
#include "game/stage/camera_controller.h"
#include "game/stage/main_wall_controller.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/test_game.h"

namespace {

using gametest::GameTest;
using gametest::StageEvents;
using nlohmann::json;
using Lines = std::vector<std::string>;

int Count(const Lines& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

struct PathCase {
  int stage;
  int levelsPerUnit;
  int chapter;
  const char* path;
};

class StagePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(StagePath, IsBuiltFromTheChapterOfTensAndTheStageNumber) {
  const PathCase& c = GetParam();
  EXPECT_EQ(StageManager::ChapterOf(c.stage, c.levelsPerUnit), c.chapter);
  EXPECT_EQ(StageManager::StagePath(c.stage, c.levelsPerUnit), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StagePath,
    ::testing::Values(PathCase{1, 10, 1, "Prefab_Level/Level_01_10/Level_01"},
                      PathCase{5, 10, 1, "Prefab_Level/Level_01_10/Level_05"},
                      PathCase{10, 10, 1, "Prefab_Level/Level_01_10/Level_10"},
                      PathCase{11, 10, 2, "Prefab_Level/Level_11_20/Level_11"},
                      PathCase{23, 10, 3, "Prefab_Level/Level_21_30/Level_23"},
                      PathCase{100, 10, 10, "Prefab_Level/Level_91_100/Level_100"},
                      // The folder's factor 10 stays when the chapters are shorter.
                      PathCase{11, 5, 3, "Prefab_Level/Level_21_30/Level_11"},
                      // At the int limits the folder numbers do not wrap.
                      PathCase{INT_MAX, 10, 214748365,
                               "Prefab_Level/Level_2147483641_2147483650/Level_2147483647"},
                      PathCase{INT_MIN, 10, -214748364,
                               "Prefab_Level/Level_-2147483649_-2147483640/Level_-2147483648"},
                      PathCase{INT_MAX, 1, INT_MAX,
                               "Prefab_Level/Level_21474836461_21474836470/Level_2147483647"}));

struct ChapterCase {
  int chapter;
  int totalStars;
  bool unlocked;
};

class ChapterUnlock : public gametest::GameTest,
                      public ::testing::WithParamInterface<ChapterCase> {};

// Four chapters, whatever the content holds: the rule reads as many as the table has.
TEST_P(ChapterUnlock, OpensAChapterFromItsOwnThresholdOn) {
  const ChapterCase c = GetParam();
  LaterLaunch();
  StageManager& stages = game->stages();
  stages.mainConfig.unlockStars = {0, 5, 12, 30};
  UserDataManager& data = game->data();
  for (int level = 1, left = c.totalStars; left > 0; ++level, left -= 3) {
    data.SetMainLevelData(level, std::min(3, left));
  }
  ASSERT_EQ(data.GetMainLevelTotalStars(), c.totalStars);
  EXPECT_EQ(stages.IsChapterUnlocked(c.chapter), c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(AtAndBelowEachThreshold, ChapterUnlock,
                         ::testing::Values(ChapterCase{1, 0, true}, ChapterCase{2, 4, false},
                                           ChapterCase{2, 5, true}, ChapterCase{3, 11, false},
                                           ChapterCase{3, 12, true}, ChapterCase{4, 29, false},
                                           ChapterCase{4, 30, true},
                                           // Past the table, or before the first chapter: locked.
                                           ChapterCase{5, 30, false}, ChapterCase{0, 30, false}));

class Stage : public GameTest {
 protected:
  /// A later launch (no stage at start) with the stage events recorded.
  StageManager& Ready(const std::function<void(kx::KeyValueStore&)>& prepare = {}) {
    LaterLaunch(prepare);
    // The main menu opens at start; a stage begins once Start has closed it.
    game->Seconds(0.45);
    game->ui().Close<MainPanel>();
    game->Frames(1);
    StageManager& stages = game->stages();
    events = std::make_unique<StageEvents>(stages);
    game->TakeMessages();
    return stages;
  }

  Lines Effects() const {
    Lines clips;
    for (const kx::AudioEvent& e : game->audio().events()) {
      if (e.kind == kx::AudioEvent::Kind::PlayEffect) {
        clips.push_back(e.clip + " " + std::to_string(e.volume).substr(0, 3));
      }
    }
    return clips;
  }

  int MusicStarts() const {
    int n = 0;
    for (const kx::AudioEvent& e : game->audio().events()) {
      n += e.kind == kx::AudioEvent::Kind::PlayMusic ? 1 : 0;
    }
    return n;
  }

  std::unique_ptr<StageEvents> events;
};

TEST_F(Stage, StartPauseResumeAndExitRaiseTheStatusEventsInOrder) {
  StageManager& stages = Ready();
  game->audio().ClearEvents();
  stages.GameStart(2);
  EXPECT_EQ(events->Take(), (Lines{"status 2"}));
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_EQ(stages.currentStageNum, 2);
  EXPECT_EQ(stages.currentChapter, 1);
  EXPECT_EQ(stages.currentStageStar, 0);
  EXPECT_TRUE(stages.currentStageFirstClear);
  ASSERT_TRUE(stages.currentStage);
  EXPECT_EQ(kx::Scene::PathOf(*stages.currentStage), "Level_02");

  // The HUD opens after the panel manager's delay; the new wall announces the stage.
  UIManager& ui = game->ui();
  EXPECT_FALSE(ui.IsOpened<GameHudPanel>());
  game->Seconds(0.45);
  EXPECT_TRUE(ui.IsOpened<GameHudPanel>());
  EXPECT_EQ(game->TakeMessageNames(), Lines{"InstantLevel"});

  stages.GamePause();
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Pause);
  EXPECT_EQ(events->Take(), (Lines{"status 5", "pause"}));
  stages.GameResume();
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Playing);
  EXPECT_EQ(events->Take(), (Lines{"status 2", "resume"}));

  stages.GameExit();
  EXPECT_EQ(events->Take(), (Lines{"status 0"}));
  EXPECT_FALSE(stages.currentStage);
  EXPECT_EQ(game->scene().Find("Level_02"), nullptr);  // gone at once, not at frame end
  EXPECT_TRUE(ui.IsOpened<GameHudPanel>());
  game->Seconds(0.45);
  EXPECT_FALSE(ui.IsOpened<GameHudPanel>());
}

// The test content has stages 1 to 12: any other number starts nothing and says why.
TEST_F(Stage, AStageTheContentLacksIsRefusedWithALine) {
  StageManager& stages = Ready();
  const std::size_t reported = game->Analytics().size();
  for (int n : {0, -1, 13, INT_MAX, INT_MIN}) {
    kx::log::Clear();
    stages.GameStart(n);
    stages.SetStage(n);
    EXPECT_TRUE(kx::log::Contains("StageManager.GameStart: there is no stage " + std::to_string(n) +
                                  " (the stages are 1 to 12)"))
        << n;
    EXPECT_TRUE(kx::log::Contains("StageManager.SetStage: there is no stage")) << n;
    EXPECT_EQ(stages.currentStageStatus, StageStatus::MainPanel) << n;
    EXPECT_EQ(stages.currentStageNum, 0) << n;
    EXPECT_EQ(stages.currentStage.get(), nullptr) << n;
  }
  EXPECT_EQ(game->Analytics().size(), reported);
  // Past the last stage there is no next one.
  stages.GameStart(12);
  kx::log::Clear();
  stages.GameStartNextStage();
  EXPECT_TRUE(kx::log::Contains("StageManager.GameStartNextStage: there is no stage 13"));
  EXPECT_EQ(stages.currentStageNum, 12);
}

// Before any stage was played there is nothing to retry: no stage 0, no darkening.
TEST_F(Stage, ARetryBeforeAnyStageDoesNothingWithALine) {
  StageManager& stages = Ready();
  kx::log::Clear();
  stages.GameRetry();
  game->Seconds(1.0);
  EXPECT_TRUE(kx::log::Contains("StageManager.GameRetry: no stage has been played yet"));
  EXPECT_FALSE(kx::log::Contains("missing resource"));
  EXPECT_EQ(stages.currentStageStatus, StageStatus::MainPanel);
  EXPECT_EQ(stages.currentStage.get(), nullptr);
  EXPECT_FLOAT_EQ(game->brightness(), 1.0f);
  EXPECT_TRUE(events->Take().empty());
}

TEST_F(Stage, PauseAndResumeDuringARetryDarkeningDoNotFail) {
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Frames(1);
  stages.GameRetry();  // no ball until the darkest point
  stages.GamePause();
  stages.GameResume();
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Playing);
  game->Seconds(0.5);
  EXPECT_TRUE(stages.currentStage);
}

// Leaving the stage, or starting another, while a retry's darkening runs: the abandoned
// stage is not made again at the darkest point, and the next stage's wall is the live one.
class LeftDuringARetry : public Stage, public ::testing::WithParamInterface<bool> {};

TEST_P(LeftDuringARetry, TheAbandonedStageIsNotMadeAgain) {
  const bool exitFirst = GetParam();
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Frames(2);
  stages.GameRetry();
  game->Frames(3);
  if (exitFirst) {
    stages.GameExit();
    game->Frames(60);
    EXPECT_FALSE(stages.currentStage);
    EXPECT_EQ(game->scene().Find("Level_01"), nullptr);
  }
  stages.GameStart(2);
  const kx::GameObject* started = stages.currentStage.get();
  game->Frames(60);
  EXPECT_EQ(game->scene().Find("Level_01"), nullptr);
  ASSERT_TRUE(stages.currentStage);
  EXPECT_EQ(stages.currentStage.get(), started);            // no second instance made in its place
  ASSERT_NE(game->scene().Find("Level_02/Wall"), nullptr);  // not destroyed as a duplicate
  EXPECT_EQ(&MainWallController::Instance()->gameObject(), game->scene().Find("Level_02/Wall"));
}

INSTANTIATE_TEST_SUITE_P(ExitOrNewStart, LeftDuringARetry, ::testing::Bool());

TEST_F(Stage, APauseDuringARetryDarkeningHoldsTheNewStageUntilResumed) {
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Frames(2);
  stages.GameRetry();
  stages.GamePause();
  game->Seconds(0.5);  // past the darkest point
  ASSERT_TRUE(stages.currentStage);
  kx::GameObject* ball = game->scene().Find("Level_01/Ball");
  ASSERT_NE(ball, nullptr);
  ball->GetComponent<kx::Rigidbody2D>()->SetGravityScale(1);  // the test ball floats otherwise
  const float y = ball->transform().position().y;
  game->Seconds(1.0);
  EXPECT_EQ(ball->transform().position().y, y);
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Pause);
  stages.GameResume();
  game->Seconds(0.5);
  EXPECT_LT(ball->transform().position().y, y - 0.5f);  // falling again
}

TEST_F(Stage, VictoryStoresTheStageWithItsStarsAndFlushesTheStore) {
  StageManager& stages = Ready();
  game->data().SetMainLevelData(1, 1);  // written through, not yet flushed
  stages.GameStart(2);
  game->Frames(1);
  stages.AddStar();
  stages.AddStar();
  game->TakeMessages();
  events->Take();

  // Only what a flush has checkpointed is in the database file without its log.
  auto flushed = [&] {
    gametest::TempDir copy;
    const auto db = game->store().path();
    std::filesystem::copy_file(db, copy.path() / db.filename());
    return kx::KeyValueStore::Open(copy.path(), db.filename().string())->All();
  };
  const auto before = flushed();
  EXPECT_EQ(std::count_if(before.begin(), before.end(),
                          [](const auto& kv) { return kv.first == "main_level_data1"; }),
            0);

  stages.GameVictory();
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Victory);
  EXPECT_EQ(events->Take(), (Lines{"status 3"}));
  EXPECT_EQ(game->TakeMessageNames(), Lines{"LevelVictory"});
  kx::KeyValueStore& s = game->store();
  EXPECT_EQ(s.GetInt("main_level_data2"), 1);
  EXPECT_EQ(s.GetInt("main_level_stars2"), 2);
  EXPECT_EQ(s.GetInt("main_max_level"), 2);
  std::map<std::string, kx::StoreValue> after;
  for (auto& [key, value] : flushed()) after[key] = value;
  EXPECT_EQ(after["main_level_data1"], kx::StoreValue(1));
  EXPECT_EQ(after["main_level_stars2"], kx::StoreValue(2));

  // start (boot), the level start, the finish, the counted stars, the user level (1 + 2).
  EXPECT_EQ(game->Analytics(), (std::vector<json>{
                                   {{"call", "start"}},
                                   {{"call", "level_started"}, {"level", "2"}},
                                   {{"call", "level_finished"}, {"level", "2"}},
                                   {{"call", "event"},
                                    {"name", "get_star"},
                                    {"attributes", {{"level_num", "2"}}},
                                    {"value", 2}},
                                   {{"call", "user_level"}, {"level", 3}},
                               }));
}

TEST_F(Stage, DefeatIsAnnouncedAndReportedAsAFailure) {
  StageManager& stages = Ready();
  stages.GameStart(3);
  game->Frames(1);
  game->TakeMessages();
  events->Take();
  stages.GameDefeat();
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Defeat);
  EXPECT_EQ(events->Take(), (Lines{"status 4"}));
  EXPECT_EQ(game->TakeMessageNames(), Lines{"LevelDefeat"});
  EXPECT_EQ(game->Analytics().back(), (json{{"call", "level_failed"}, {"level", "3"}}));
}

TEST_F(Stage, WinningWithNoStarKeepsTheNextStartAFirstClear) {
  StageManager& stages = Ready();
  stages.GameStart(3);
  stages.GameVictory();
  UserDataManager& data = game->data();
  EXPECT_EQ(game->store().GetInt("main_level_data3"), 1);
  EXPECT_EQ(data.GetMainLevelStars(3), 0);
  EXPECT_EQ(data.mainMaxLevel, 3);
  stages.GameExit();
  stages.GameStart(3);
  EXPECT_TRUE(stages.currentStageFirstClear);

  // With a star it is no longer a first clear.
  stages.AddStar();
  stages.GameVictory();
  stages.GameExit();
  stages.GameStart(3);
  EXPECT_FALSE(stages.currentStageFirstClear);
}

// 0.8 s with a minimum of 0.2: 0.05 a step, so the darkest point is 16 physics steps (0.32 s)
// after the retry; the new instance is made there, and the picture is bright again 16 later.
TEST_F(Stage, ARetryRemakesTheStageAtTheDarkestPointOfTheDarkening) {
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Frames(2);
  stages.AddStar();
  stages.currentStageFirstClear = false;  // as after a paid first clear
  kx::GameObject* old = stages.currentStage.get();
  game->TakeMessages();
  events->Take();
  game->audio().ClearEvents();

  stages.GameRetry();
  EXPECT_EQ(events->Take(), (Lines{"status 2"}));
  EXPECT_EQ(stages.currentStageStar, 0);
  EXPECT_FALSE(stages.currentStage);
  EXPECT_EQ(game->scene().Find("Level_01"), nullptr);
  // Its last picture stays as a still, without a body, until the darkest point.
  kx::GameObject* still = game->scene().Find("RetryStill");
  ASSERT_NE(still, nullptr);
  EXPECT_TRUE(still->GetComponentsInChildren<kx::Rigidbody2D>().empty());
  EXPECT_NE(still->transform().Find("Level_01/Wall"), nullptr);
  std::vector<Message> sent = game->TakeMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Name, "RefreshHudStars");
  ASSERT_NE(sent[0].GetArg("star"), nullptr);
  EXPECT_EQ(std::get<int>(*sent[0].GetArg("star")), 0);
  EXPECT_EQ(game->Analytics().back(), (json{{"call", "level_started"}, {"level", "1"}}));

  const std::uint64_t start = game->scene().time().stepCount;
  std::uint64_t madeAt = 0, brightAt = 0;
  float darkest = 1;
  while (game->scene().time().stepCount - start < 40) {
    game->Steps(1);
    const std::uint64_t step = game->scene().time().stepCount - start;
    darkest = std::min(darkest, game->brightness());
    if (!madeAt && stages.currentStage) madeAt = step;
    if (!brightAt && madeAt && game->brightness() == 1.0f) brightAt = step;
  }
  EXPECT_EQ(madeAt, 16u);
  EXPECT_EQ(game->scene().Find("RetryStill"), nullptr);
  EXPECT_NEAR(darkest, 0.2f, 1e-4);
  EXPECT_EQ(brightAt, 32u);
  EXPECT_FALSE(game->camera().IsOn);
  ASSERT_TRUE(stages.currentStage);
  EXPECT_NE(stages.currentStage.get(), old);
  EXPECT_EQ(stages.currentStage->name(), "Level_01");
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Playing);
  EXPECT_FALSE(stages.currentStageFirstClear);  // a retry keeps it
  EXPECT_EQ(MusicStarts(), 0);
  // The new wall's first tick announces the stage; the abandoned star is never shown.
  game->Seconds(2.0);
  EXPECT_EQ(game->TakeMessageNames(), Lines{"InstantLevel"});
  EXPECT_TRUE(events->Take().empty());
}

TEST_F(Stage, AStarLightsItsHudMarkOnePointFourSecondsLater) {
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Frames(1);
  game->TakeMessages();
  stages.AddStar();
  EXPECT_EQ(stages.currentStageStar, 1);
  game->Seconds(1.35);
  EXPECT_EQ(Count(game->TakeMessageNames(), "RefreshHudStars_Animation"), 0);
  game->Seconds(0.1);
  EXPECT_EQ(Count(game->TakeMessageNames(), "RefreshHudStars_Animation"), 1);
}

TEST_F(Stage, ARetryWithinOnePointFourSecondsCancelsTheAbandonedStarsRefresh) {
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Frames(1);
  stages.AddStar();
  game->Seconds(0.5);
  stages.AddStar();
  game->Seconds(0.5);
  game->TakeMessages();
  stages.GameRetry();
  game->Seconds(3.0);
  EXPECT_EQ(Count(game->TakeMessageNames(), "RefreshHudStars_Animation"), 0);
  EXPECT_EQ(stages.currentStageStar, 0);
}

TEST_F(Stage, AFourthStarPlaysNothingButStillSchedulesTheHudRefresh) {
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Frames(1);
  game->audio().ClearEvents();
  game->TakeMessages();
  for (int i = 0; i < 4; ++i) stages.AddStar();
  EXPECT_EQ(stages.currentStageStar, 4);
  EXPECT_EQ(Effects(), (Lines{"Audio/Star_1 1.0", "Audio/Star_2 1.0", "Audio/Star_3 1.0"}));
  game->Seconds(1.5);
  EXPECT_EQ(Count(game->TakeMessageNames(), "RefreshHudStars_Animation"), 4);
}

TEST_F(Stage, TheNextStageReplacesTheHudAndRefreshesTheTrials) {
  StageManager& stages = Ready();
  stages.GameStart(1);
  game->Seconds(0.5);
  UIManager& ui = game->ui();
  kx::GameObject* oldHud = &ui.FindUI<GameHudPanel>()->gameObject();
  stages.AddStar();
  stages.GameVictory();
  UserDataManager& data = game->data();
  data.SetCurrentBallSkin(3);  // neither owned nor on trial: the refresh resets it

  game->audio().ClearEvents();
  stages.GameExit();
  stages.GameStartNextStage();
  EXPECT_EQ(MusicStarts(), 0);  // the next stage keeps the music
  EXPECT_EQ(stages.currentStageNum, 2);
  EXPECT_EQ(stages.currentChapter, 1);
  EXPECT_EQ(stages.currentStageStar, 0);
  EXPECT_TRUE(stages.currentStageFirstClear);
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Playing);
  ASSERT_TRUE(stages.currentStage);
  EXPECT_EQ(stages.currentStage->name(), "Level_02");
  EXPECT_EQ(data.currentBallSkin, 0);
  EXPECT_EQ(game->Analytics().back(), (json{{"call", "level_started"}, {"level", "2"}}));

  // Closing and opening waits of the same length run in order: the old HUD goes first.
  game->Seconds(0.45);
  GameHudPanel* hud = ui.FindUI<GameHudPanel>();
  ASSERT_NE(hud, nullptr);
  EXPECT_NE(&hud->gameObject(), oldHud);
  int huds = 0;
  for (const auto& panel : ui.uIObjectsPool) huds += panel && panel->GetComponent<GameHudPanel>();
  EXPECT_EQ(huds, 1);
}

TEST_F(Stage, TheTrialDrawGivesEveryCandidateTheSameChance) {
  StageManager& stages = Ready();
  // The test content flags ball skins 1 and 2, no trailing and goal button 1.
  EXPECT_EQ(stages.TryBallSkin, (std::vector<int>{1, 2}));
  EXPECT_TRUE(stages.TryTrailingSkin.empty());
  EXPECT_EQ(stages.TryButtonSkin, (std::vector<int>{1}));
  ASSERT_TRUE(stages.CanTrySkin());

  constexpr int kDraws = 30000;
  std::map<std::pair<int, int>, int> seen;
  for (int i = 0; i < kDraws; ++i) {
    ETrySkinType type = ETrySkinType::trailing;
    const int id = stages.GetTryType(type);
    ++seen[{static_cast<int>(type), id}];
  }
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& key : {std::pair{0, 1}, std::pair{0, 2}, std::pair{2, 1}}) {
    EXPECT_NEAR(seen[key] / double(kDraws), 1.0 / 3.0, 0.02) << key.first << "/" << key.second;
  }

  stages.TryBallSkin.clear();
  stages.TryButtonSkin.clear();
  EXPECT_FALSE(stages.CanTrySkin());
  ETrySkinType type = ETrySkinType::button;
  EXPECT_EQ(stages.GetTryType(type), 1);
  EXPECT_EQ(type, ETrySkinType::ball);
}

TEST_F(Stage, OwnedSkinsAreNoCandidatesAndAStartedTrialLeavesThemAtOnce) {
  StageManager& stages = Ready([](kx::KeyValueStore& s) { s.SetInt("get_ball_skin_data1", 1); });
  EXPECT_EQ(stages.TryBallSkin, (std::vector<int>{2}));
  game->data().SetGetTrySkin(ETrySkinType::ball, 2);
  EXPECT_TRUE(stages.TryBallSkin.empty());
  EXPECT_EQ(stages.TryButtonSkin, (std::vector<int>{1}));
}

}  // namespace

// On the game's own content, where stage 5 has a spring on the theme layers.
TEST(StageTheme, ARetryInAnotherThemeRecoloursTheNewStage) {
  gametest::TempDir dir;
  gametest::TestGame game(dir.path(), 1, KX_CONTENT_DIR);
  game.store().SetInt("is_not_first_play", 1);
  game.Start();
  game.data().SetCurrentTheme(2);
  StageManager& stages = game.stages();
  stages.GameStart(5);
  game.Frames(2);
  stages.GameRetry();
  game.Seconds(0.5);  // made again at the darkest point
  ASSERT_TRUE(stages.currentStage);
  const SkinManager* skins = SkinManager::Instance();
  const int springLayer = game.scene().Get<kx::PhysicsWorld>()->layers().NameToLayer("Spring");
  int springs = 0;
  for (const kx::SpriteRenderer* sprite :
       stages.currentStage->GetComponentsInChildren<kx::SpriteRenderer>()) {
    if (sprite->gameObject().layer() != springLayer) continue;
    ++springs;
    EXPECT_EQ(sprite->color, skins->config.SpringInThemeColor.at(2))
        << kx::Scene::PathOf(sprite->gameObject());
  }
  EXPECT_GT(springs, 0);
}

namespace gametest {
namespace {

// A start while a stage is still playing (the driver may do that; the screens leave first)
// replaces it: one stage runs, not two.
TEST_F(GameTest, AStartWhileAStagePlaysReplacesIt) {
  LaterLaunch();
  game->Seconds(0.5);
  StageManager& stages = game->stages();
  stages.GameStart(1);
  game->Frames(5);
  stages.GameStart(2);
  game->Frames(5);
  int levels = 0;
  for (kx::Transform* root : game->scene().rootTransforms()) {
    levels += root->gameObject().name().starts_with("Level_");
  }
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(stages.currentStage->name(), "Level_02");
}

}  // namespace
}  // namespace gametest

namespace {

// Each kind's price comes from its own list, by id from 1; an id the list lacks has none.
TEST_F(Stage, SkinPriceReadsTheListOfItsKind) {
  StageManager& stages = Ready();
  stages.ballSkinConfig.ballSkinPrices = {10, 20, 30};
  stages.trailingConfig.trailingPrices = {40, 50};
  stages.buttonSkinConfig.buttonSkinPrices = {60};
  const struct {
    ETrySkinType type;
    int id;
    std::optional<int> price;
  } cases[] = {
      {ETrySkinType::ball, 1, 10},
      {ETrySkinType::ball, 3, 30},
      {ETrySkinType::trailing, 2, 50},
      {ETrySkinType::button, 1, 60},
      {ETrySkinType::button, 2, std::nullopt},
      {ETrySkinType::trailing, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stages.SkinPrice(c.type, c.id), c.price)
        << static_cast<int>(c.type) << " id " << c.id;
  }
}

}  // namespace
