#include "game/core/audio_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "game/boot/register_components.h"

namespace {

using Lines = std::vector<std::string>;

bool NoErrors() {
  for (const kx::LogLine& line : kx::log::Lines()) {
    if (line.level == kx::LogLevel::Error) return false;
  }
  return true;
}

// The shipped sounds, a recording backend and the manager as the scene template makes it.
class AudioManagerTest : public ::testing::Test {
 protected:
  explicit AudioManagerTest() : resources_(KX_CONTENT_DIR) {}
  void SetUp() override {
    kx::log::Clear();
    MakeScene(1);
  }
  void MakeScene(std::uint64_t seed) {
    scene_ = std::make_unique<kx::Scene>();
    kx::Scene::SetCurrent(scene_.get());
    scene_->random().Seed(seed);
    scene_->Provide<kx::AudioBackend>(&backend_);
    scene_->Provide(&resources_);
    audio_ = &scene_->CreateObject("Managers").AddComponent<AudioManager>();
    backend_.ClearEvents();
  }
  Lines Heard() {
    auto lines = backend_.Lines();
    backend_.ClearEvents();
    return lines;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_->RunFrame(0.1f);
  }

  kx::Resources resources_;
  kx::RecordingAudioBackend backend_;
  std::unique_ptr<kx::Scene> scene_;
  AudioManager* audio_ = nullptr;
};

TEST_F(AudioManagerTest, EveryStartPicksARandomTrackAndRestartsIt) {
  std::map<std::string, int> picks;
  const int draws = 300;
  for (int i = 0; i < draws; ++i) {
    audio_->RandomPlayBGM();
    ASSERT_EQ(backend_.events().size(), 1u);
    const kx::AudioEvent& e = backend_.events()[0];
    EXPECT_EQ(e.kind, kx::AudioEvent::Kind::PlayMusic);  // even the same track starts again
    EXPECT_TRUE(e.loop);
    picks[e.clip]++;
    backend_.ClearEvents();
  }
  ASSERT_EQ(picks.size(), 3u);
  for (const auto& [track, n] : picks) {
    EXPECT_GT(n, draws / 3 - 40) << track;
    EXPECT_LT(n, draws / 3 + 40) << track;
  }
  EXPECT_EQ(audio_->bgmAudio->state(), kx::MusicState::Playing);
  EXPECT_TRUE(NoErrors());
}

TEST_F(AudioManagerTest, TheSeedDecidesTheTracks) {
  auto tracks = [&](std::uint64_t seed) {
    MakeScene(seed);
    Lines out;
    for (int i = 0; i < 8; ++i) {
      audio_->RandomPlayBGM();
      out.push_back(audio_->bgmAudio->track());
    }
    return out;
  };
  const Lines first = tracks(42);
  EXPECT_EQ(tracks(42), first);
  EXPECT_NE(tracks(43), first);
}

TEST_F(AudioManagerTest, MusicOffLeavesThePausedTrackAndOnResumesIt) {
  audio_->ResumeBgm();  // never started: stays silent
  EXPECT_EQ(Heard(), Lines{});

  audio_->RandomPlayBGM();
  const std::string track = audio_->bgmAudio->track();
  Frames(10);
  // The settings' music toggle switched off, then a stage starts.
  audio_->PauseBgm();
  audio_->isBgmOn = false;
  audio_->RandomPlayBGM();
  Frames(10);
  EXPECT_EQ(audio_->bgmAudio->state(), kx::MusicState::Paused);
  // Switched on again: the same track goes on from where it paused.
  audio_->ResumeBgm();
  audio_->isBgmOn = true;
  EXPECT_EQ(audio_->bgmAudio->track(), track);
  EXPECT_NEAR(audio_->bgmAudio->position(), 1.0, 1e-4);
  EXPECT_EQ(Heard(),
            (Lines{"music play " + track + " loop volume 1", "music pause", "music resume"}));
}

TEST_F(AudioManagerTest, EffectsFollowTheSwitchAndOverlap) {
  audio_->PlayAudio(AudioType::Star_1, 1);
  audio_->PlayAudio(AudioType::Star_2, 1);  // same frame: both sound
  audio_->PlayAudio(AudioType::VictoryButton, 0.5f);
  EXPECT_EQ(audio_->audioSource->SoundingCount(), 3);

  audio_->isAudioOn = false;
  audio_->PlayAudio(AudioType::ButtonClick, 1);
  EXPECT_EQ(audio_->audioSource->SoundingCount(), 3);  // the ones sounding play on
  Frames(1);
  EXPECT_EQ(Heard(), (Lines{"effect Audio/Star_1 volume 1", "effect Audio/Star_2 volume 1",
                            "effect Audio/VictoryButton volume 0.5"}));
  audio_->isAudioOn = true;
  audio_->PlayAudio(static_cast<AudioType>(8), 1);
  EXPECT_EQ(Heard(), Lines{});
  EXPECT_TRUE(kx::log::Contains("no effect clip for AudioType 8"));
}

// The shipped sounds: one clip per effect, readable, short; three tracks of 30 s or more.
TEST_F(AudioManagerTest, TheShippedSoundsAreAllThere) {
  const char* names[] = {"ButtonClick", "Victory", "VictoryButton", "Spring",
                         "Star_1",      "Star_2",  "Star_3",        "VictoryButtonClick"};
  for (int type = 0; type < 8; ++type) {
    audio_->PlayAudio(static_cast<AudioType>(type), 1);
    ASSERT_EQ(backend_.events().size(), 1u) << names[type];
    EXPECT_EQ(backend_.events()[0].clip, std::string("Audio/") + names[type]);
    auto clip = backend_.Clip(backend_.events()[0].clip, resources_);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.05) << names[type];
    EXPECT_LT(clip->length(), 4.0) << names[type];
    backend_.ClearEvents();
  }
  ASSERT_GE(audio_->bgmClips.size(), 3u);
  for (const std::string& track : audio_->bgmClips) {
    auto clip = backend_.Clip(track, resources_);
    ASSERT_TRUE(clip) << track;
    EXPECT_EQ(clip->file().extension(), ".ogg");
    EXPECT_GE(clip->length(), 30.0) << track;
    EXPECT_EQ(clip->info().channels, 2) << track;
  }
  EXPECT_TRUE(NoErrors());
}

TEST_F(AudioManagerTest, PlayersAuthoredInTheTemplateAreUsed) {
  RegisterGameComponents();
  kx::RegisterAudioComponents();
  const kx::Template manager("Test/AudioManager", nlohmann::json::parse(R"({
    "name": "Audio",
    "components": [ { "type": "AudioManager", "bgmAudio": "Music", "audioSource": "Sfx",
                      "bgmClips": ["Audio/Bgm_2"] } ],
    "children": [
      { "name": "Music", "components": [ { "type": "MusicPlayer", "loop": false, "volume": 0.6 } ] },
      { "name": "Sfx", "components": [ { "type": "EffectPlayer", "volume": 0.5 } ] }
    ]
  })"));
  scene_->Destroy(audio_->gameObject());  // the manager the fixture made
  Frames(1);
  kx::GameObject* root = kx::Instantiate(*scene_, manager);
  ASSERT_TRUE(root);
  auto* authored = root->GetComponent<AudioManager>();
  ASSERT_TRUE(authored);
  EXPECT_EQ(root->GetComponent<kx::MusicPlayer>(), nullptr);  // none added beside them
  authored->RandomPlayBGM();
  authored->PlayAudio(AudioType::Spring, 1);
  EXPECT_EQ(Heard(),
            (Lines{"music play Audio/Bgm_2 once volume 0.6", "effect Audio/Spring volume 0.5"}));
}

TEST_F(AudioManagerTest, SdlPlaysTheShippedOggAndWavFiles) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    auto sdl = kx::MakeSdlAudioBackend();
    ASSERT_FALSE(sdl->silent());
    scene_->Provide<kx::AudioBackend>(sdl.get());
    audio_->RandomPlayBGM();
    EXPECT_TRUE(sdl->IsMusicPlaying());
    audio_->PlayAudio(AudioType::Victory, 1);
    audio_->PauseBgm();
    EXPECT_FALSE(sdl->IsMusicPlaying());
    audio_->ResumeBgm();
    EXPECT_TRUE(sdl->IsMusicPlaying());
    scene_.reset();  // players stop while the backend is alive
  }
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(NoErrors());
}

}  // namespace
