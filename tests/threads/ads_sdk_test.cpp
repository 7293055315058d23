// The ads SDK stand-in's threads: events raised on its worker reach the game thread through
// the ad service's queue, in order, by the frame that is due; handlers may call back into the
// SDK; shutting down with events in flight drops them. ThreadSanitizer runs these
// (scripts/test --sanitize). The page's SDK, which has no worker, raises the same events in
// the same frames: the cases that do not need threads run both ways.

#include "game/sdk/ads_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "game/ads/ad_event_queue.h"

namespace {

using Kind = AdEvent::Kind;

AdsSdk::Options Quick(double fill = 1, bool worker = true) {
  AdsSdk::Options o;
  o.worker = worker;
  o.fillRate = fill;
  o.loadDelay = 0.5;
  o.adapterName = "TestAdapter";
  o.videoSeconds = 2;
  return o;
}

std::vector<Kind> Kinds(const std::vector<QueuedAdEvent>& events) {
  std::vector<Kind> kinds;
  for (const QueuedAdEvent& e : events) kinds.push_back(e.event.kind);
  return kinds;
}

// The parameter: whether the SDK has its worker thread.
class AdsSdkThreads : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    sdk.Initialize("app");
    sdk.RewardBasedVideo().SetHandler(
        [q = queue](const AdEvent& e) { q->Push(AdFormat::RewardedVideo, e); });
  }
  AdsSdk sdk{Quick(1, GetParam())};
  std::shared_ptr<AdEventQueue> queue = std::make_shared<AdEventQueue>();
};

INSTANTIATE_TEST_SUITE_P(WorkerOrNot, AdsSdkThreads, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Worker" : "GameThread";
                         });

TEST_P(AdsSdkThreads, ALoadAnswersOnTheFrameItIsDueAndNotBefore) {
  sdk.RewardBasedVideo().LoadAd(AdRequest::Builder().Build(), "unit");
  sdk.Advance(0.49);
  EXPECT_TRUE(queue->Take().empty());
  EXPECT_FALSE(sdk.RewardBasedVideo().IsLoaded());
  sdk.Advance(0.5);
  const auto events = queue->Take();
  ASSERT_EQ(Kinds(events), std::vector<Kind>{Kind::Loaded});
  EXPECT_TRUE(sdk.RewardBasedVideo().IsLoaded());
  EXPECT_EQ(sdk.RewardBasedVideo().MediationAdapterClassName(), "TestAdapter");
}

TEST_P(AdsSdkThreads, AWatchedVideoRaisesItsEventsInOrder) {
  sdk.RewardBasedVideo().LoadAd(AdRequest::Builder().Build(), "unit");
  sdk.Advance(1);
  queue->Take();
  sdk.RewardBasedVideo().Show();
  sdk.Advance(1);
  EXPECT_EQ(Kinds(queue->Take()), (std::vector<Kind>{Kind::Opening, Kind::Started}));
  sdk.Advance(2.9);
  EXPECT_TRUE(queue->Take().empty());
  sdk.Advance(3);  // the countdown of 2 s ends
  const auto rewarded = queue->Take();
  ASSERT_EQ(Kinds(rewarded), std::vector<Kind>{Kind::Rewarded});
  EXPECT_EQ(rewarded[0].event.amount, 1);
  sdk.CloseAd();
  sdk.Advance(3);
  EXPECT_EQ(Kinds(queue->Take()), std::vector<Kind>{Kind::Closed});
  EXPECT_FALSE(sdk.showing());
}

TEST_P(AdsSdkThreads, FailuresAndNoFillAnswerWithTheirMessages) {
  AdsSdk empty(Quick(0, GetParam()));
  empty.Initialize("app");
  auto q = std::make_shared<AdEventQueue>();
  empty.RewardBasedVideo().SetHandler(
      [q](const AdEvent& e) { q->Push(AdFormat::RewardedVideo, e); });
  empty.RewardBasedVideo().LoadAd(AdRequest::Builder().Build(), "unit");
  empty.Advance(1);
  sdk.FailNextLoads(1);
  sdk.RewardBasedVideo().LoadAd(AdRequest::Builder().Build(), "unit");
  sdk.Advance(1);
  const auto noFill = q->Take();
  const auto failed = queue->Take();
  ASSERT_EQ(noFill.size(), 1u);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(noFill[0].event.kind, Kind::FailedToLoad);
  EXPECT_EQ(noFill[0].event.message, "Request Error: No ad to show.");
  EXPECT_EQ(failed[0].event.message, "Network Error");
}

// The ad service reloads from its failure handler; on either thread that must not deadlock.
TEST_P(AdsSdkThreads, AHandlerMayLoadAgain) {
  std::atomic<int> failures = 0;
  RewardBasedVideoAd& video = sdk.RewardBasedVideo();
  video.SetHandler([&](const AdEvent& e) {
    if (e.kind == Kind::FailedToLoad && ++failures < 3) {
      video.LoadAd(AdRequest::Builder().AddExtra("npa", "1").Build(), "unit");
    }
  });
  sdk.FailNextLoads(5);
  video.LoadAd(AdRequest::Builder().Build(), "unit");
  for (int frame = 1; frame <= 120; ++frame) sdk.Advance(frame / 60.0);
  EXPECT_EQ(failures, 3);
  const auto loads = sdk.TakeLoadRequests();
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_TRUE(loads[0].extras.empty());
  EXPECT_EQ(loads[2].extras.at("npa"), "1");
}

// Many interstitials loading while the game thread asks about them and destroys some.
TEST_P(AdsSdkThreads, InterstitialsLoadedAndDestroyedWhileTheWorkerRuns) {
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (int i = 0; i < 200; ++i) {
    ads.push_back(sdk.NewInterstitial("unit"));
    ads.back()->SetHandler([q = queue](const AdEvent& e) { q->Push(AdFormat::Interstitial, e); });
    ads.back()->LoadAd(AdRequest::Builder().Build());
  }
  int loaded = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    if (frame == 45) {
      for (std::size_t i = 0; i < ads.size(); i += 2) ads[i]->Destroy();
    }
    sdk.Advance(frame / 60.0);
    for (const auto& ad : ads) loaded += ad->IsLoaded() ? 1 : 0;
  }
  EXPECT_EQ(queue->Take().size(), 200u);  // all due at 0.5 s, before the destruction
  EXPECT_GT(loaded, 0);
}

// The game's shutdown: the service closes its queue, then the SDK joins its worker. Events
// raised in between, and loads still pending, are dropped without a crash or a race.
TEST(AdsSdkShutdown, EventsInFlightAreDropped) {
  auto queue = std::make_shared<AdEventQueue>();
  {
    AdsSdk sdk(Quick());
    sdk.Initialize("app");
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 50; ++i) {
      ads.push_back(sdk.NewInterstitial("unit"));
      ads.back()->SetHandler([queue](const AdEvent& e) { queue->Push(AdFormat::Interstitial, e); });
      ads.back()->LoadAd(AdRequest::Builder().Build());
    }
    std::thread closer([queue] { queue->Close(); });
    sdk.Advance(1);
    closer.join();
    for (int i = 0; i < 50; ++i)
      ads[static_cast<std::size_t>(i)]->LoadAd(AdRequest::Builder().Build());
  }
  EXPECT_TRUE(queue->Take().empty());
}

}  // namespace
