// Delayed sequences: waits on the game clock, next-frame waits, the order of resumption, and
// the ways a sequence ends (StopAllCoroutines, its component's destruction, the scene's end).

#include <gtest/gtest.h>

#include "tests/engine/scene/probe.h"

namespace kxtest {
namespace {

using Lines = std::vector<std::string>;
constexpr float kFrame = 1.0f / 60;

/// Counts coroutine frames alive: a local of this type lives exactly as long as its frame.
struct FrameGuard {
  static inline int alive = 0;
  FrameGuard() { ++alive; }
  ~FrameGuard() { --alive; }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

kx::Coroutine WaitThenNote(const kx::Scene& scene, float seconds, std::string tag) {
  FrameGuard guard;
  co_await kx::WaitForSeconds(seconds);
  Note(tag + "@" + std::to_string(scene.time().frameCount));
}

kx::Coroutine NoteEachFrame(std::string tag, int frames) {
  FrameGuard guard;
  for (int i = 0; i < frames; ++i) {
    co_await kx::NextFrame();
    Note(tag);
  }
}

class Sequences : public ProbeTest {
 protected:
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
};

struct WaitCase {
  float seconds;
  int framesLater;
};

class Waits : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

// Started in a frame tick; a wait never ends in the frame it began, then follows the clock.
TEST_P(Waits, EndOnTheGameClock) {
  const WaitCase c = GetParam();
  Probe& p = AddProbe(scene, "p");
  Run(3);
  bool started = false;
  p.action = [&](Probe& self, const std::string& hook) {
    if (hook != "tick" || started) return;
    started = true;
    self.StartCoroutine(WaitThenNote(scene, c.seconds, "woke"));
  };
  Journal().clear();
  Run(c.framesLater + 2);
  Lines woke;
  for (const std::string& line : Journal()) {
    if (line.starts_with("woke")) woke.push_back(line);
  }
  EXPECT_EQ(woke, Lines{"woke@" + std::to_string(4 + c.framesLater)});
}

INSTANTIATE_TEST_SUITE_P(Seconds, Waits,
                         ::testing::Values(WaitCase{0, 1}, WaitCase{kFrame, 1}, WaitCase{0.1f, 6},
                                           WaitCase{0.5f, 30}, WaitCase{1.4f, 84}));

TEST_F(Sequences, RunAtOnceUpToTheFirstWaitThenOncePerFrameInStartOrder) {
  // Started in an order unlike the execution order; nested starts count from their start.
  Probe& late = scene.CreateObject("late").AddComponent<OrderedProbe<9>>("late");
  Probe& early = scene.CreateObject("early").AddComponent<OrderedProbe<-9>>("early");
  Journal().clear();
  late.StartCoroutine(NoteEachFrame("first", 2));
  early.StartCoroutine([](Probe& owner) -> kx::Coroutine {
    Note("second.begins");
    owner.StartCoroutine(NoteEachFrame("third", 2));
    co_await kx::NextFrame();
    Note("second");
    co_await kx::NextFrame();
    Note("second");
  }(early));
  EXPECT_EQ(Journal(), Lines{"second.begins"});
  Journal().clear();
  Run(3);
  Lines sequences;
  for (const std::string& line : Journal()) {
    if (line.find('.') == std::string::npos) sequences.push_back(line);
  }
  EXPECT_EQ(sequences, (Lines{"first", "second", "third", "first", "second", "third"}));
  EXPECT_EQ(scene.sequences().size(), 0u);
  EXPECT_EQ(FrameGuard::alive, 0);
}

TEST_F(Sequences, StopAllCoroutinesFromOutsideEndsOnlyThatComponentsSequences) {
  Probe& a = AddProbe(scene, "a");
  Probe& b = AddProbe(scene, "b");
  a.StartCoroutine(NoteEachFrame("a1", 100));
  a.StartCoroutine(NoteEachFrame("a2", 100));
  b.StartCoroutine(NoteEachFrame("b1", 100));
  Run(1);
  a.StopAllCoroutines();
  EXPECT_EQ(FrameGuard::alive, 1);  // freed at once
  Journal().clear();
  Run(2);
  Lines sequences;
  for (const std::string& line : Journal()) {
    if (line.find('.') == std::string::npos) sequences.push_back(line);
  }
  EXPECT_EQ(sequences, (Lines{"b1", "b1"}));
}

kx::Coroutine StopsItsOwner(Probe& owner, int waitsBefore) {
  FrameGuard guard;
  for (int i = 0; i < waitsBefore; ++i) co_await kx::NextFrame();
  owner.StopAllCoroutines();
  Note("stopped");
  co_await kx::NextFrame();
  Note("after stop");
}

class StopFromInside : public Sequences, public ::testing::WithParamInterface<int> {};

// Stopping from inside a sequence, in its first run or after a wait: it and its siblings end
// at their next wait; a sequence started afterwards runs.
TEST_P(StopFromInside, EndsTheCallerAtItsNextWait) {
  Probe& p = AddProbe(scene, "p");
  p.StartCoroutine(NoteEachFrame("sibling", 100));
  p.StartCoroutine(StopsItsOwner(p, GetParam()));
  Run(GetParam() + 3);
  p.StartCoroutine(NoteEachFrame("restarted", 1));
  Run(2);
  Lines sequences;
  for (const std::string& line : Journal()) {
    if (line.find('.') == std::string::npos && line != "sibling") sequences.push_back(line);
  }
  EXPECT_EQ(sequences, (Lines{"stopped", "restarted"}));
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "sibling"), GetParam());
  EXPECT_EQ(FrameGuard::alive, 0);
}

INSTANTIATE_TEST_SUITE_P(Waits, StopFromInside, ::testing::Values(0, 1, 3));

TEST_F(Sequences, ComponentDestructionEndsItsSequences) {
  Probe& doomed = AddProbe(scene, "doomed");
  Probe& other = AddProbe(scene, "other");
  doomed.StartCoroutine(NoteEachFrame("doomed", 100));
  doomed.StartCoroutine(WaitThenNote(scene, 0.1f, "doomed"));
  other.StartCoroutine(NoteEachFrame("other", 3));
  Run(1);
  scene.Destroy(doomed.gameObject());
  Journal().clear();
  Run(4);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "other"), 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "doomed"), 0);
  EXPECT_EQ(std::count_if(Journal().begin(), Journal().end(),
                          [](const std::string& l) { return l.starts_with("doomed@"); }),
            0);
  EXPECT_EQ(FrameGuard::alive, 0);
  EXPECT_EQ(scene.sequences().size(), 0u);
}

kx::Coroutine DestroysItsObject(Probe& owner) {
  FrameGuard guard;
  co_await kx::NextFrame();
  owner.scene().Destroy(owner.gameObject());
  // Still inside the sequence: the object is marked, its memory is still there.
  Note(owner.tag + (owner.alive() ? ".alive" : ".marked"));
  owner.StartCoroutine(NoteEachFrame("never", 1));
  co_await kx::NextFrame();
  Note("never");
}

TEST_F(Sequences, SequenceDestroyingItsOwnObjectIsSafe) {
  Probe& p = AddProbe(scene, "p");
  AddProbe(scene, "child", &p.transform());
  p.StartCoroutine(DestroysItsObject(p));
  const int live = LiveProbes();
  Journal().clear();
  Run(3);
  EXPECT_EQ(Journal(), (Lines{"p.first", "child.first", "p.tick", "child.tick", "p.marked",
                              "child.deactivate", "child.destroy", "p.deactivate", "p.destroy"}));
  EXPECT_EQ(LiveProbes(), live - 2);
  EXPECT_EQ(FrameGuard::alive, 0);
}

TEST_F(Sequences, StartOnADestroyedComponentRunsNothing) {
  Probe& p = AddProbe(scene, "p");
  scene.Destroy(p.gameObject());
  p.StartCoroutine(NoteEachFrame("never", 1));
  Run(2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "never"), 0);
  EXPECT_EQ(FrameGuard::alive, 0);
}

TEST(SequenceShutdown, SceneEndFreesWaitingSequences) {
  RegisterTestComponents();
  {
    kx::Scene scene;
    Probe& p = AddProbe(scene, "p");
    p.StartCoroutine(NoteEachFrame("x", 100));
    p.StartCoroutine(WaitThenNote(scene, 10, "x"));
    EXPECT_EQ(FrameGuard::alive, 2);
  }
  EXPECT_EQ(FrameGuard::alive, 0);
}

}  // namespace
}  // namespace kxtest
