// The message bus: delivery order, duplicate and removed registrations, handler equality,
// nested sends, unheard messages and posted ones.

#include "game/core/msg_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/boot/register_components.h"

namespace {

using Lines = std::vector<std::string>;

struct Listener {
  std::string tag;
  Lines* journal = nullptr;
  std::function<void(Message&)> then;

  void OnA(Message& m) { Hear("A", m); }
  void OnB(Message& m) { Hear("B", m); }

 private:
  void Hear(const char* op, Message& m) {
    journal->push_back(tag + "." + op + " " + m.Name);
    if (then) then(m);
  }
};

class Bus : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    kx::log::Clear();
    kx::Scene::SetCurrent(&scene);
    bus = &scene.CreateObject("Managers").AddComponent<MsgManager>();
  }
  void TearDown() override { kx::Scene::SetCurrent(nullptr); }

  void Send(const std::string& name) {
    Message m(name);
    bus->SendMessage(m);
  }

  kx::Scene scene;
  MsgManager* bus = nullptr;
  Lines journal;
  Listener x{"x", &journal, {}}, y{"y", &journal, {}}, z{"z", &journal, {}};
};

TEST_F(Bus, HandlersRunInRegistrationOrderForTheirNameOnly) {
  bus->Register("Go", DelegateMsgHandler(&y, &Listener::OnA));
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Other", DelegateMsgHandler(&z, &Listener::OnA));
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnB));
  Send("Go");
  EXPECT_EQ(journal, (Lines{"y.A Go", "x.A Go", "x.B Go"}));
  journal.clear();
  Send("go");  // names are compared exactly
  EXPECT_TRUE(journal.empty());
}

TEST_F(Bus, ATwiceRegisteredHandlerRunsTwiceAndEachUnregisterRemovesOne) {
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));
  Send("Go");
  EXPECT_EQ(journal, (Lines{"x.A Go", "x.A Go"}));

  // Handlers built anew for the removal equal the registered ones.
  journal.clear();
  bus->Unregister("Go", DelegateMsgHandler(&x, &Listener::OnA));
  Send("Go");
  EXPECT_EQ(journal, (Lines{"x.A Go"}));

  journal.clear();
  bus->Unregister("Go", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Unregister("Go", DelegateMsgHandler(&x, &Listener::OnA));  // none left: nothing
  bus->Unregister("Never", DelegateMsgHandler(&x, &Listener::OnA));
  Send("Go");
  EXPECT_TRUE(journal.empty());
  ASSERT_EQ(bus->mMsgHandlerHash.count("Go"), 1u);  // the list stays, empty
  EXPECT_TRUE(bus->mMsgHandlerHash["Go"].empty());
}

TEST_F(Bus, UnregisterRemovesOnlyAHandlerWithTheSameTargetAndOperation) {
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Go", DelegateMsgHandler(&y, &Listener::OnA));
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnB));
  bus->Unregister("Go", DelegateMsgHandler(&z, &Listener::OnA));     // other target
  bus->Unregister("Other", DelegateMsgHandler(&x, &Listener::OnA));  // other name
  Send("Go");
  EXPECT_EQ(journal, (Lines{"x.A Go", "y.A Go", "x.B Go"}));

  journal.clear();
  bus->Unregister("Go", DelegateMsgHandler(&x, &Listener::OnB));  // x.A stays
  bus->Unregister("Go", DelegateMsgHandler(&y, &Listener::OnA));
  Send("Go");
  EXPECT_EQ(journal, (Lines{"x.A Go"}));
}

TEST_F(Bus, ANestedSendFinishesBeforeTheOuterDeliveryGoesOn) {
  int depth = 0;
  x.then = [&](Message& m) {
    if (m.Name == "Outer") Send("Inner");
    if (m.Name == "Again" && ++depth < 2) Send("Again");  // the same name, from inside
  };
  bus->Register("Outer", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Outer", DelegateMsgHandler(&y, &Listener::OnA));
  bus->Register("Inner", DelegateMsgHandler(&z, &Listener::OnA));
  bus->Register("Again", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Again", DelegateMsgHandler(&y, &Listener::OnA));
  Send("Outer");
  EXPECT_EQ(journal, (Lines{"x.A Outer", "z.A Inner", "y.A Outer"}));
  journal.clear();
  Send("Again");
  EXPECT_EQ(journal, (Lines{"x.A Again", "x.A Again", "y.A Again", "y.A Again"}));
}

// A delivery walks the list as it was when it began, however its handlers change the list
// and however deep the sends inside it go.
TEST_F(Bus, HandlersMayChangeTheListTheyAreDeliveredFrom) {
  int depth = 0;
  x.then = [&](Message& m) {
    if (m.Name != "Go") return;
    bus->Unregister("Go", DelegateMsgHandler(&x, &Listener::OnA));
    bus->Register("Go", DelegateMsgHandler(&z, &Listener::OnA));
  };
  y.then = [&](Message& m) {
    if (m.Name == "Deep" && ++depth < 5) Send("Deep");
  };
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Go", DelegateMsgHandler(&y, &Listener::OnA));
  bus->Register("Deep", DelegateMsgHandler(&y, &Listener::OnB));
  bus->Register("Deep", DelegateMsgHandler(&y, &Listener::OnA));
  Send("Go");
  EXPECT_EQ(journal, (Lines{"x.A Go", "y.A Go"}));
  journal.clear();
  Send("Go");
  EXPECT_EQ(journal, (Lines{"y.A Go", "z.A Go"}));
  journal.clear();
  Send("Deep");  // each y.B goes one deeper before the y.A of its own delivery
  EXPECT_EQ(journal, (Lines{"y.B Deep", "y.B Deep", "y.B Deep", "y.B Deep", "y.B Deep", "y.A Deep",
                            "y.A Deep", "y.A Deep", "y.A Deep", "y.A Deep"}));
}

TEST_F(Bus, EveryHandlerSeesTheSameMessageWithItsArguments) {
  Lines coins;
  x.then = [&](Message& m) {
    const MsgValue* coin = m.GetArg("coin");
    coins.push_back(coin ? std::to_string(std::get<int>(*coin)) : "none");
    EXPECT_EQ(m.GetArg("dir"), nullptr);  // an argument the sender did not add
  };
  bus->Register("RefreshUserCoins", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("RefreshUserCoins", DelegateMsgHandler(&x, &Listener::OnB));
  Message m("RefreshUserCoins");
  m.AddArg("coin", 40);
  m.AddArg("coin", 99);  // a second time is an error, logged; the first value stays
  bus->SendMessage(m);
  EXPECT_EQ(coins, (Lines{"40", "40"}));
  EXPECT_TRUE(kx::log::Contains("\"coin\" added twice"));
}

TEST_F(Bus, AMessageNobodyListensToIsDroppedSilently) {
  Send("RefreshUserCoins");
  EXPECT_TRUE(kx::log::Lines().empty());
  EXPECT_EQ(bus->mMsgHandlerHash.count("RefreshUserCoins"), 0u);
}

TEST_F(Bus, PostedMessagesArriveOnTheNextFrameTickOldestFirst) {
  bus->Register("First", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Second", DelegateMsgHandler(&y, &Listener::OnA));
  bus->PostMessage(Message("First"));
  bus->PostMessage(Message("Second"));
  EXPECT_TRUE(journal.empty());
  scene.RunFrame(kx::Time::kFixedStep);
  EXPECT_EQ(journal, (Lines{"x.A First", "y.A Second"}));
  EXPECT_TRUE(bus->mMsgQueue.empty());
  scene.RunFrame(kx::Time::kFixedStep);
  EXPECT_EQ(journal.size(), 2u);
}

// A scene receiver that registers and never unregisters.
struct Receiver : kx::Component {
  Lines* journal = nullptr;
  std::string tag;
  void On(Message& m) { journal->push_back(tag + " " + m.Name); }
};

// Its handler turns into a no-op the moment it is destroyed and is dropped at the next send;
// once its memory is freed at the end of the frame a call would read freed memory (which
// AddressSanitizer reports as a heap use after free in SendMessage).
TEST_F(Bus, AReceiverDestroyedWithoutUnregisteringIsDroppedNotCalled) {
  kx::GameObject& gone = scene.CreateObject("Gone");
  Receiver& early = gone.AddComponent<Receiver>();
  early.journal = &journal;
  early.tag = "gone";
  Receiver& staying = scene.CreateObject("Staying").AddComponent<Receiver>();
  staying.journal = &journal;
  staying.tag = "staying";
  bus->Register("Go", DelegateMsgHandler(&early, &Receiver::On));
  bus->Register("Go", DelegateMsgHandler(&staying, &Receiver::On));
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));  // not a scene object: kept

  scene.Destroy(gone);
  Send("Go");  // marked, not yet freed: already silent
  scene.RunFrame(kx::Time::kFixedStep);
  Send("Go");  // freed
  EXPECT_EQ(journal, (Lines{"staying Go", "x.A Go", "staying Go", "x.A Go"}));
  EXPECT_EQ(bus->mMsgHandlerHash["Go"].size(), 2u);
}

// A handler that destroys a later receiver of the same delivery: that one is not called.
TEST_F(Bus, AReceiverDestroyedDuringADeliveryIsSkipped) {
  kx::GameObject& second = scene.CreateObject("Second");
  Receiver& receiver = second.AddComponent<Receiver>();
  receiver.journal = &journal;
  receiver.tag = "second";
  x.then = [&](Message&) { scene.Destroy(second); };
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));
  bus->Register("Go", DelegateMsgHandler(&receiver, &Receiver::On));
  Send("Go");
  EXPECT_EQ(journal, (Lines{"x.A Go"}));
}

// The panels' way onto the bus: one registration however often a panel listens (a HUD
// refreshed twice must light one star per collected one), nothing to unregister at the end.
TEST_F(Bus, ListenRegistersOnceAndItsTargetIsDroppedOnceDestroyed) {
  kx::GameObject& panel = scene.CreateObject("Panel");
  Receiver& receiver = panel.AddComponent<Receiver>();
  receiver.journal = &journal;
  receiver.tag = "panel";
  MsgManager::Listen(&receiver, "Go", &Receiver::On);
  MsgManager::Listen(&receiver, "Go", &Receiver::On);
  Send("Go");
  EXPECT_EQ(journal, (Lines{"panel Go"}));
  scene.Destroy(panel);
  scene.RunFrame(kx::Time::kFixedStep);
  Send("Go");
  EXPECT_EQ(journal, (Lines{"panel Go"}));
  EXPECT_TRUE(bus->mMsgHandlerHash["Go"].empty());
}

// Two panels listening to one message; the first one's handler closes the second in the
// middle of the delivery: the second is not called, then or after.
TEST_F(Bus, AListenerDestroyedDuringADeliveryIsNotCalled) {
  kx::GameObject& first = scene.CreateObject("First");
  kx::GameObject& second = scene.CreateObject("Second");
  struct Closer : Receiver {
    kx::GameObject* closes = nullptr;
    void OnGo(Message& m) {
      On(m);
      scene().Destroy(*closes);
    }
  };
  Closer& closer = first.AddComponent<Closer>();
  closer.journal = &journal;
  closer.tag = "first";
  closer.closes = &second;
  Receiver& closed = second.AddComponent<Receiver>();
  closed.journal = &journal;
  closed.tag = "second";
  MsgManager::Listen(&closer, "Go", &Closer::OnGo);
  MsgManager::Listen(&closed, "Go", &Receiver::On);
  Send("Go");
  scene.RunFrame(kx::Time::kFixedStep);
  closer.closes = &first;  // the second is gone; the first closes itself this time
  Send("Go");
  EXPECT_EQ(journal, (Lines{"first Go", "first Go"}));
}

TEST_F(Bus, DestroyForgetsRegistrationsAndQueue) {
  bus->Register("Go", DelegateMsgHandler(&x, &Listener::OnA));
  bus->PostMessage(Message("Go"));
  bus->Destroy();
  Send("Go");
  scene.RunFrame(kx::Time::kFixedStep);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
