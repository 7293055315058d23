// Subscriptions that outlive their subscriber: the object is destroyed (marked) while a raise
// is running, and the raise must not call into it.

#include "engine/scene/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kxtest {
namespace {

TEST(Signal, SkipsASubscriberDestroyedEarlierInTheSameRaise) {
  kx::Scene scene;
  kx::GameObject& first = scene.CreateObject("first");
  kx::GameObject& second = scene.CreateObject("second");
  kx::GameObject& third = scene.CreateObject("third");
  kx::Signal<int> signal;
  std::vector<std::string> heard;
  signal.Subscribe(first, [&](int n) {
    heard.push_back("first " + std::to_string(n));
    scene.Destroy(second);
  });
  signal.Subscribe(second, [&](int n) { heard.push_back("second " + std::to_string(n)); });
  signal.Subscribe(third, [&](int n) { heard.push_back("third " + std::to_string(n)); });

  signal.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "third 1"}));
  signal.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "third 1", "first 2", "third 2"}));
  EXPECT_EQ(signal.size(), 2u) << "the destroyed subscriber is dropped";
}

TEST(Signal, SubscribersAddedOrRemovedDuringARaiseTakeEffectFromTheNext) {
  kx::Scene scene;
  kx::GameObject& owner = scene.CreateObject("owner");
  kx::GameObject& late = scene.CreateObject("late");
  kx::Signal<> signal;
  int ownerCalls = 0;
  int lateCalls = 0;
  signal.Subscribe(owner, [&] {
    ++ownerCalls;
    if (ownerCalls == 1) signal.Subscribe(late, [&] { ++lateCalls; });
  });
  signal.Raise();
  EXPECT_EQ(lateCalls, 0);
  signal.Raise();
  EXPECT_EQ(lateCalls, 1);
  signal.Unsubscribe(owner);
  signal.Raise();
  EXPECT_EQ(ownerCalls, 2);
  EXPECT_EQ(lateCalls, 2);
}

TEST(Signal, ANeverRaisedSignalKeepsOnlyLiveSubscribers) {
  // Stage after stage subscribes its elements to an event no one raises while they live.
  kx::Scene scene;
  kx::Signal<> signal;
  for (int stage = 0; stage < 100; ++stage) {
    kx::GameObject& element = scene.CreateObject("element");
    signal.Subscribe(element, [] {});
    scene.Destroy(element);
  }
  kx::GameObject& live = scene.CreateObject("live");
  signal.Subscribe(live, [] {});
  EXPECT_EQ(signal.size(), 1u);
}

}  // namespace
}  // namespace kxtest
