#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_commands.h"
#include "engine/audio/effect_player.h"
#include "engine/audio/music_player.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/automation/automation.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& s, std::uint64_t v) {
  Put32(s, static_cast<std::uint32_t>(v));
  Put32(s, static_cast<std::uint32_t>(v >> 32));
}

// A 16-bit PCM WAV of a soft tone. `claimedBytes` overrides the data chunk's size field.
std::string Wav(int rate, int channels, double seconds, std::int64_t claimedBytes = -1,
                bool withListChunk = false) {
  const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
  std::string samples;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(3000 * std::sin(i * 0.05));
    for (int c = 0; c < channels; ++c) Put16(samples, static_cast<std::uint16_t>(v));
  }
  std::string s = "RIFF";
  Put32(s, 0);  // players do not read it
  s += "WAVE";
  if (withListChunk) {  // an odd-sized chunk before the format: must be skipped with its pad
    s += "LIST";
    Put32(s, 3);
    s += "abc";
    s.push_back('\0');
  }
  s += "fmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, static_cast<std::uint16_t>(channels));
  Put32(s, static_cast<std::uint32_t>(rate));
  Put32(s, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(s, static_cast<std::uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, claimedBytes >= 0 ? static_cast<std::uint32_t>(claimedBytes)
                             : static_cast<std::uint32_t>(samples.size()));
  return s + samples;
}

std::string OggPage(std::uint64_t granule, std::uint32_t serial, const std::string& body) {
  std::string s = "OggS";
  s.push_back('\0');  // version
  s.push_back('\0');  // header type
  Put64(s, granule);
  Put32(s, serial);
  Put32(s, 0);  // sequence
  Put32(s, 0);  // checksum: not checked by the header reader
  std::string lacing;
  std::size_t left = body.size();
  do {
    const std::size_t piece = std::min<std::size_t>(left, 255);
    lacing.push_back(static_cast<char>(piece));
    left -= piece;
    if (piece < 255) break;
  } while (true);
  s.push_back(static_cast<char>(lacing.size()));
  return s + lacing + body;
}

// The page layout of an Ogg Vorbis file, with bodies that are not real Vorbis packets.
std::string Ogg(int rate, int channels, std::uint64_t samples) {
  std::string id;
  id.push_back('\1');
  id += "vorbis";
  Put32(id, 0);
  id.push_back(static_cast<char>(channels));
  Put32(id, static_cast<std::uint32_t>(rate));
  Put32(id, 0);
  Put32(id, 128000);
  Put32(id, 0);
  id.push_back('\x88');
  id.push_back('\1');
  return OggPage(0, 7, id) + OggPage(~std::uint64_t{0}, 7, std::string(300, 'x')) +
         OggPage(samples / 2, 7, std::string(40, 'y')) + OggPage(samples, 7, std::string(40, 'z'));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "Audio");
    Write("Audio/Song.wav", Wav(8000, 1, 2.0));
    Write("Audio/Other.wav", Wav(8000, 1, 3.0));
    Write("Audio/Click.wav", Wav(8000, 1, 0.25));
    Write("Audio/Chime.wav", Wav(8000, 2, 0.5));
    log::Clear();
    resources_ = std::make_unique<Resources>(root_);
    scene_.Provide<AudioBackend>(&backend_);
    scene_.Provide<Resources>(resources_.get());
  }

  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  MusicPlayer& AddMusic() { return scene_.CreateObject("Music").AddComponent<MusicPlayer>(); }
  EffectPlayer& AddEffects() { return scene_.CreateObject("Sfx").AddComponent<EffectPlayer>(); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene_.RunFrame(dt);
  }
  std::vector<std::string> Heard() {
    auto lines = backend_.Lines();
    backend_.ClearEvents();
    return lines;
  }

  kxtest::TempDir temp_;
  const fs::path& root_ = temp_.path();
  std::unique_ptr<Resources> resources_;
  RecordingAudioBackend backend_;  // outlives the scene: players stop their sound at shutdown
  Scene scene_;
};

using Lines = std::vector<std::string>;

TEST_F(AudioTest, ReadsLengthsFromWavAndOggHeaders) {
  struct Case {
    const char* file;
    std::string bytes;
    int rate, channels;
    double seconds;
  };
  const Case cases[] = {
      {"mono.wav", Wav(22050, 1, 0.5), 22050, 1, 0.5},
      {"stereo.wav", Wav(44100, 2, 1.25), 44100, 2, 1.25},
      {"list-chunk.wav", Wav(8000, 1, 1.0, -1, true), 8000, 1, 1.0},
      // A streaming writer's size field: the file's end decides.
      {"open-ended.wav", Wav(8000, 1, 0.75, 0xFFFFFFFF), 8000, 1, 0.75},
      {"song.ogg", Ogg(44100, 2, 44100 * 31), 44100, 2, 31.0},
  };
  for (const Case& c : cases) {
    Write(c.file, c.bytes);
    auto info = ReadAudioFileInfo(root_ / c.file);
    ASSERT_TRUE(info) << c.file;
    EXPECT_EQ(info->sampleRate, c.rate) << c.file;
    EXPECT_EQ(info->channels, c.channels) << c.file;
    EXPECT_NEAR(info->seconds, c.seconds, 1e-3) << c.file;
  }

  const std::pair<const char*, std::string> bad[] = {
      {"text.wav", "just some text, not a sound"},
      {"cut.wav", Wav(8000, 1, 1.0).substr(0, 30)},  // ends inside the format chunk
      {"not-vorbis.ogg", OggPage(0, 1, std::string(30, 'q'))},
      {"empty.ogg", ""},
  };
  for (const auto& [file, bytes] : bad) {
    Write(file, bytes);
    EXPECT_FALSE(ReadAudioFileInfo(root_ / file)) << file;
  }
  EXPECT_FALSE(ReadAudioFileInfo(root_ / "absent.wav"));
}

TEST_F(AudioTest, ClipsResolveByResourcePathAndFailuresAreLoggedOnce) {
  Write("Audio/Both.ogg", Ogg(8000, 1, 8000 * 4));
  Write("Audio/Both.wav", Wav(8000, 1, 1.0));
  auto both = backend_.Clip("Audio/Both", *resources_);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->file().extension(), ".ogg");  // the compressed file is the one shipped
  EXPECT_NEAR(both->length(), 4.0, 1e-6);
  EXPECT_EQ(backend_.Clip("Audio/Both", *resources_), both);  // loaded once
  auto named = backend_.Clip("Audio/Both.wav", *resources_);
  ASSERT_TRUE(named);
  EXPECT_NEAR(named->length(), 1.0, 1e-6);

  Write("Audio/Broken.wav", "RIFF....WAVEjunk");
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(backend_.Clip("Audio/Nothing", *resources_));
    EXPECT_FALSE(backend_.Clip("Audio/Broken", *resources_));
  }
  int missing = 0, unreadable = 0;
  for (const LogLine& line : log::Lines()) {
    missing += line.text.find("Audio/Nothing") != std::string::npos;
    unreadable += line.text.find("Broken.wav") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(unreadable, 1);
}

TEST_F(AudioTest, MusicMovesBetweenStoppedPlayingAndPaused) {
  MusicPlayer& music = AddMusic();
  music.clip = "Audio/Song";

  // Nothing started: pause and resume do nothing.
  music.Pause();
  music.Resume();
  EXPECT_EQ(music.state(), MusicState::Stopped);
  EXPECT_EQ(Heard(), Lines{});

  music.Play();
  EXPECT_EQ(music.state(), MusicState::Playing);
  EXPECT_EQ(music.track(), "Audio/Song");
  Frames(5);
  music.Pause();
  music.Pause();  // already paused: nothing more
  EXPECT_EQ(music.state(), MusicState::Paused);
  Frames(5);
  EXPECT_NEAR(music.position(), 0.5, 1e-6);  // the clock stands while paused
  music.Resume();
  music.Resume();
  Frames(3);
  EXPECT_NEAR(music.position(), 0.8, 1e-6);
  EXPECT_TRUE(backend_.IsMusicPlaying());
  EXPECT_EQ(Heard(), (Lines{"music play Audio/Song loop volume 1", "music pause", "music resume"}));

  // A new track while paused replaces the paused one at once and is heard from its start.
  music.Pause();
  music.Play("Audio/Other");
  EXPECT_EQ(music.state(), MusicState::Playing);
  EXPECT_EQ(music.position(), 0);
  music.Stop();
  music.Stop();
  music.Resume();
  EXPECT_EQ(music.state(), MusicState::Stopped);
  EXPECT_EQ(Heard(), (Lines{"music pause", "music play Audio/Other loop volume 1", "music stop"}));
}

TEST_F(AudioTest, MusicLoopsAsAuthoredAndATrackThatDoesNotLoopEnds) {
  MusicPlayer& music = AddMusic();
  music.Play("Audio/Song");  // 2 s
  Frames(25);
  EXPECT_EQ(music.state(), MusicState::Playing);
  EXPECT_NEAR(music.position(), 0.5, 1e-4);

  music.loop = false;
  music.Play();
  Frames(19);
  EXPECT_EQ(music.state(), MusicState::Playing);
  Frames(1);
  EXPECT_EQ(music.state(), MusicState::Stopped);
  EXPECT_EQ(music.track(), "");
  music.Resume();  // over, not paused
  EXPECT_EQ(music.state(), MusicState::Stopped);
  EXPECT_EQ(Heard(),
            (Lines{"music play Audio/Song loop volume 1", "music play Audio/Song once volume 1"}));
}

TEST_F(AudioTest, MusicVolumeAndAMissingTrackLeaveWhatPlays) {
  MusicPlayer& music = AddMusic();
  music.volume = 1.7f;  // out of range: clamped
  music.Play("Audio/Song");
  music.SetVolume(0.25f);
  music.Play("Audio/NoSuchSong");
  EXPECT_EQ(music.state(), MusicState::Playing);
  EXPECT_EQ(music.track(), "Audio/Song");
  EXPECT_EQ(Heard(), (Lines{"music play Audio/Song loop volume 1", "music volume 0.25"}));
  EXPECT_TRUE(log::Contains("NoSuchSong"));
}

TEST_F(AudioTest, EffectsOverlapAtTheirVolumesAndPlayToTheirEnd) {
  EffectPlayer& sfx = AddEffects();
  sfx.volume = 0.5f;
  sfx.PlayOneShot("Audio/Click", 1);     // 0.25 s
  sfx.PlayOneShot("Audio/Chime", 0.5f);  // 0.5 s, same frame: both sound
  sfx.PlayOneShot("Audio/Click", 3);     // clamped to 1
  sfx.PlayOneShot("Audio/Missing", 1);
  EXPECT_EQ(sfx.SoundingCount(), 3);
  EXPECT_EQ(Heard(), (Lines{"effect Audio/Click volume 0.5", "effect Audio/Chime volume 0.25",
                            "effect Audio/Click volume 0.5"}));
  Frames(3);
  EXPECT_EQ(sfx.SoundingCount(), 1);
  Frames(3);
  EXPECT_EQ(sfx.SoundingCount(), 0);
  EXPECT_EQ(Heard(), Lines{});  // nothing cut them short
}

TEST_F(AudioTest, DestroyedPlayersFallSilent) {
  MusicPlayer& music = AddMusic();
  EffectPlayer& sfx = AddEffects();
  music.Play("Audio/Song");
  sfx.PlayOneShot("Audio/Chime");
  backend_.ClearEvents();
  scene_.Destroy(music.gameObject());
  scene_.Destroy(sfx.gameObject());
  Frames(1);
  EXPECT_EQ(Heard(), (Lines{"music stop", "effects stop"}));
}

TEST_F(AudioTest, PlayersWithoutABackendPlayNothing) {
  Scene bare;
  bare.Provide<Resources>(resources_.get());
  MusicPlayer& music = bare.CreateObject("Music").AddComponent<MusicPlayer>();
  music.Play("Audio/Song");  // no backend: nothing to load through
  music.Pause();
  EXPECT_EQ(music.state(), MusicState::Stopped);
  bare.CreateObject("Sfx").AddComponent<EffectPlayer>().PlayOneShot("Audio/Click");
}

TEST_F(AudioTest, AutomationHearsWhatPlayedSinceItLastAsked) {
  Automation automation;
  AddAudioCommands(automation, backend_);
  MusicPlayer& music = AddMusic();
  music.Play("Audio/Song");
  AddEffects().PlayOneShot("Audio/Click", 0.5f);
  EXPECT_EQ(automation.HandleLine(R"({"cmd":"audio"})"),
            (nlohmann::json{
                {"ok", true},
                {"value",
                 {{"backend", "recording"},
                  {"musicPlaying", true},
                  {"heard",
                   {"music play Audio/Song loop volume 1", "effect Audio/Click volume 0.5"}}}}}));
  music.Pause();
  const auto answer = automation.HandleLine(R"({"cmd":"audio"})");
  EXPECT_EQ(answer["value"]["heard"], nlohmann::json({"music pause"}));
  EXPECT_EQ(answer["value"]["musicPlaying"], false);
}

// A run nobody listens to keeps only the newest events; what the driver has not heard yet of
// them it still hears, in order.
TEST_F(AudioTest, TheRecordingKeepsOnlyTheNewestEvents) {
  Automation automation;
  AddAudioCommands(automation, backend_);
  MusicPlayer& music = AddMusic();
  auto& effects = AddEffects();
  const std::size_t total = RecordingAudioBackend::kKeptEvents + 500;
  for (std::size_t i = 0; i < total; ++i) effects.PlayOneShot("Audio/Click", 0.5f);
  EXPECT_EQ(backend_.events().size(), RecordingAudioBackend::kKeptEvents);
  EXPECT_EQ(backend_.recorded(), total);
  const nlohmann::json heard = automation.HandleLine(R"({"cmd":"audio"})")["value"]["heard"];
  EXPECT_EQ(heard.size(), RecordingAudioBackend::kKeptEvents);
  music.Play("Audio/Song");
  EXPECT_EQ(automation.HandleLine(R"({"cmd":"audio"})")["value"]["heard"],
            nlohmann::json({"music play Audio/Song loop volume 1"}));
}

// SDL reads the driver from the environment when its audio starts.
class SdlAudioTest : public AudioTest {
 protected:
  void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    AudioTest::TearDown();
  }
};

TEST_F(SdlAudioTest, OpensTheDummyDeviceAndPlays) {
  UseDriver("dummy");
  auto sdl = MakeSdlAudioBackend();
  ASSERT_FALSE(sdl->silent()) << "SDL could not open its dummy audio driver";
  EXPECT_EQ(sdl->name(), "sdl");
  auto song = sdl->Clip("Audio/Song", *resources_);
  auto other = sdl->Clip("Audio/Other", *resources_);
  auto click = sdl->Clip("Audio/Click", *resources_);
  ASSERT_TRUE(song && other && click);

  sdl->PlayMusic(*song, true, 0.5f);
  EXPECT_TRUE(sdl->IsMusicPlaying());
  sdl->PauseMusic();
  EXPECT_FALSE(sdl->IsMusicPlaying());
  sdl->ResumeMusic();
  EXPECT_TRUE(sdl->IsMusicPlaying());
  sdl->PauseMusic();
  sdl->PlayMusic(*other, false, 1);  // replaces a paused track and is heard at once
  EXPECT_TRUE(sdl->IsMusicPlaying());
  for (int i = 0; i < 20; ++i) sdl->PlayEffect(*click, 0.7f);  // more than the channels
  sdl->StopEffects();
  sdl->StopMusic();
  EXPECT_FALSE(sdl->IsMusicPlaying());
  for (const LogLine& line : log::Lines()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
}

// The device opens on a thread of its own; what the game asks for at once is not lost.
TEST_F(SdlAudioTest, MusicAskedForWhileTheDeviceOpensIsHeardOnceItIsOpen) {
  UseDriver("dummy");
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause);
    auto sdl = MakeSdlAudioBackend();
    const AudioClip* song = sdl->Clip("Audio/Song", *resources_).get();
    ASSERT_TRUE(song);
    sdl->PlayMusic(*song, true, 0.5f);  // most likely before the device is open
    if (pause) sdl->PauseMusic();
    EXPECT_EQ(sdl->IsMusicPlaying(), !pause);
    ASSERT_FALSE(sdl->silent());  // waits for the device
    EXPECT_EQ(sdl->IsMusicPlaying(), !pause);
    sdl->ResumeMusic();
    EXPECT_TRUE(sdl->IsMusicPlaying());
  }
}

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsSilentWithOneLogLine) {
  UseDriver("no-such-driver");
  auto sdl = MakeSdlAudioBackend();
  EXPECT_TRUE(sdl->silent());
  ASSERT_EQ(log::Lines().size(), 1u);
  EXPECT_NE(log::Lines()[0].text.find("no sound device"), std::string::npos);

  // The players work the same: states move, nothing sounds, nothing more is logged.
  scene_.Provide<AudioBackend>(sdl.get());
  MusicPlayer& music = AddMusic();
  music.Play("Audio/Song");
  music.Pause();
  EXPECT_EQ(music.state(), MusicState::Paused);
  AddEffects().PlayOneShot("Audio/Click");
  EXPECT_FALSE(sdl->IsMusicPlaying());
  EXPECT_EQ(log::Lines().size(), 1u);
  scene_.Provide<AudioBackend>(&backend_);  // the SDL backend goes before the scene does
}

}  // namespace
}  // namespace kx
