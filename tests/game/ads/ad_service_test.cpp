// The ad service on a real game and the SDK stand-in: first loads, the retry limits, requests
// while loading or loaded, consent and "npa", videos closed early and interstitials closed,
// and the shutdown with loads in flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "game/ads/vlm_admob_manager.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

using Names = std::vector<std::string>;

class AdServiceTest : public GameTest {
 protected:
  // A later launch with the ad identifiers set, loads of 0.5 s, and `prepare` before boot.
  TestGame& Launch(const std::function<void(AdsSdk&, kx::Settings&)>& prepare = {}) {
    // The log outlives a single launch, so without this a Contains check could be met by a line
    // from an earlier one.
    kx::log::Clear();
    return LaterLaunch([&](kx::KeyValueStore&) {
      kx::Settings& settings = *game->scene().Get<kx::Settings>();
      settings.Set("ads_app_id", "test-app");
      settings.Set("ads_rewarded_unit", "test-video-unit");
      settings.Set("ads_interstitial_unit", "test-interstitial-unit");
      sdk().SetLoadDelay(0.5);
      // Runs last, so a test can override the identifiers and the delay set above, and still
      // before the service issues its first loads.
      if (prepare) prepare(sdk(), settings);
    });
  }
  AdsSdk& sdk() { return game->session().ads(); }
  VLMAdmobManager& ads() {
    VLMAdmobManager* a = VLMAdmobManager::Instance();
    EXPECT_NE(a, nullptr);
    return *a;
  }
  // The ad messages only, in order.
  Names AdMessages() {
    // Matched exactly against the names the game sends, so the spellings must stay as they are; a
    // name that is not in this list silently drops out of the results.
    static const Names kAd = {
        "RewardVedioRequest", "RewardVedioLoadSuccess", "RewardVedioLoadFaild", "RewardVedioStart",
        "VedioADReward",      "VedioADRewardClose",     "RewardVedioSuccess",   "RewardVedioFailed",
        "IntertitialRequest", "IntertitialLoadSuccess", "IntertitialLoadFaild", "InterstitialStart",
        "InterstitialReward", "InterstitialSuccess"};
    Names names;
    // Takes all pending messages, so those that are not about ads are used up as well.
    for (const std::string& n : game->TakeMessageNames()) {
      if (std::find(kAd.begin(), kAd.end(), n) != kAd.end()) names.push_back(n);
    }
    return names;
  }
  // One second outlasts the 0.5 s loads. Emptying both collections afterwards leaves the test with
  // only the effects of its own calls.
  void LoadedAndQuiet() {
    game->Seconds(1);
    game->TakeMessageNames();
    sdk().TakeLoadRequests();
  }
};

TEST_F(AdServiceTest, StartRequestsBothFormatsAndTheyLoad) {
  Launch();
  EXPECT_EQ(AdMessages(), (Names{"RewardVedioRequest", "IntertitialRequest"}));
  EXPECT_FALSE(ads().IsRewardedVideoReady());
  EXPECT_TRUE(ads().times.isRewardedVideoAdLoading);
  game->Seconds(0.6);
  EXPECT_EQ(AdMessages(), (Names{"RewardVedioLoadSuccess", "IntertitialLoadSuccess"}));
  EXPECT_TRUE(ads().IsRewardedVideoReady());
  EXPECT_TRUE(ads().IsInterstitialReady());
  EXPECT_EQ(ads().retryCount, 0);
  EXPECT_FALSE(ads().times.isRewardedVideoAdLoading);
  EXPECT_TRUE(kx::log::Contains("Initialize admobManager"));
  EXPECT_TRUE(kx::log::Contains("HandleRewardBasedVideoLoaded event received: "));
}

TEST_F(AdServiceTest, FourFailedVideoLoadsGiveThreeRetriesThenSilence) {
  // No interstitial unit: only the video's loads meet the failures.
  Launch([](AdsSdk& sdk, kx::Settings& settings) {
    settings.Set("ads_interstitial_unit", "");
    // Four is the first load plus its three retries, so the failures run out exactly when the
    // service gives up.
    sdk.FailNextLoads(4);
  });
  game->Seconds(5);
  // Each failure handler reloads first, then reports the failure.
  EXPECT_EQ(AdMessages(), (Names{"RewardVedioRequest", "RewardVedioRequest", "RewardVedioLoadFaild",
                                 "RewardVedioRequest", "RewardVedioLoadFaild", "RewardVedioRequest",
                                 "RewardVedioLoadFaild", "RewardVedioLoadFaild"}));
  EXPECT_EQ(sdk().TakeLoadRequests().size(), 4u);
  // The video counter returns to 0 once the retries are spent, while the interstitial's counter
  // stays at 3 in the next test.
  EXPECT_EQ(ads().retryCount, 0);
  EXPECT_FALSE(ads().IsRewardedVideoReady());
  EXPECT_TRUE(
      kx::log::Contains("HandleRewardBasedVideoFailedToLoad event received with message: Network "
                        "Erroradapter name: "));
  EXPECT_TRUE(kx::log::Contains(
      "VLMAdmobManager RequestInterstitialAd error: please input correct adUnitId"));
  // The next request call starts afresh.
  ads().RequestRewardedVideoAdAgain();
  // The four ordered failures are used up, so this load succeeds.
  game->Seconds(1);
  EXPECT_EQ(AdMessages(), (Names{"RewardVedioRequest", "RewardVedioLoadSuccess"}));
}

TEST_F(AdServiceTest, InterstitialFailuresRetryThreeTimes) {
  Launch([](AdsSdk& sdk, kx::Settings& settings) {
    settings.Set("ads_rewarded_unit", "");
    // More failures than the four loads that can happen, so it is the retry limit that ends the
    // series and not a success.
    sdk.FailNextLoads(10);
  });
  game->Seconds(5);
  const Names names = AdMessages();
  EXPECT_EQ(std::count(names.begin(), names.end(), "IntertitialRequest"), 4);
  EXPECT_EQ(std::count(names.begin(), names.end(), "IntertitialLoadFaild"), 4);
  EXPECT_EQ(ads().ISRetryCount, 3);
}

// Every failed interstitial is destroyed before its retry makes a fresh one: at low fill the
// SDK would otherwise keep up to four dead objects per fresh request for the whole run.
TEST_F(AdServiceTest, AFailedInterstitialIsDestroyed) {
  Launch([](AdsSdk& sdk, kx::Settings& settings) {
    settings.Set("ads_rewarded_unit", "");
    sdk.FailNextLoads(4);
  });
  game->Seconds(5);
  EXPECT_EQ(ads().ISRetryCount, 3);
  EXPECT_EQ(sdk().state().interstitials, 0);
  EXPECT_FALSE(ads().IsInterstitialReady());
  ads().RequestInterstitialAdAgain();
  game->Seconds(1);
  EXPECT_EQ(sdk().state().interstitials, 1);
  EXPECT_TRUE(ads().IsInterstitialReady());
}

// The star panel asks for the next interstitial as soon as it shows one: the open event, like
// the close, names the adapter of the ad that showed, not of the one still loading.
TEST_F(AdServiceTest, AnInterstitialsOpenAndCloseNameTheAdThatShowed) {
  const std::string adapter = "com.google.ads.mediation.admob.AdMobAdapter";
  Launch([&](AdsSdk& sdk, kx::Settings&) { sdk.SetAdapterName(adapter); });
  LoadedAndQuiet();
  const int source = ads().GetOfferSource(adapter);
  ASSERT_NE(source, 0);
  ads().ShowInterstitialAd();
  ads().RequestInterstitialAdAgain();
  game->Frames(2);
  sdk().CloseAd();
  game->Frames(2);
  std::vector<std::string> named;
  for (const Message& m : game->TakeMessages()) {
    const MsgValue* value = m.GetArg("offer_source");
    if (m.Name == "InterstitialStart" || m.Name == "InterstitialSuccess") {
      ASSERT_NE(value, nullptr) << m.Name;
      EXPECT_EQ(std::get<int>(*value), source) << m.Name;
      named.push_back(m.Name);
    }
  }
  EXPECT_EQ(named, (Names{"InterstitialStart", "InterstitialSuccess"}));
}

TEST_F(AdServiceTest, RequestsWhileLoadingOrLoadedIssueNoLoad) {
  Launch();
  // Drops the two loads issued at start, so that the empty check at the end speaks only of the
  // three repeated calls.
  sdk().TakeLoadRequests();
  ads().RequestRewardedVideoAdAgain();
  EXPECT_TRUE(kx::log::Contains("VLMAdmobManager RequestRewardedVideoAd warning: is loading"));
  game->Seconds(1);
  ads().RequestRewardedVideoAdAgain();
  ads().RequestInterstitialAdAgain();
  EXPECT_TRUE(kx::log::Contains("VLMAdmobManager RequestRewardedVideoAd warning: is loaded"));
  EXPECT_TRUE(kx::log::Contains("VLMAdmobManager RequestInterstitialAd warning: is loaded"));
  EXPECT_TRUE(sdk().TakeLoadRequests().empty());
}

TEST_F(AdServiceTest, WithConsentWithdrawnEveryLoadCarriesNpa) {
  Launch();
  LoadedAndQuiet();
  VLMAdmobManager::SetGDPRAgreedStaus(false);
  EXPECT_TRUE(kx::log::Contains("VLMAdmobManager SetGDPRAgreedStaus: False"));
  sdk().FailNextLoads(2);  // the fresh load after the close fails, and its retry too
  ads().ShowRewardedVideoAd();
  game->Frames(2);
  sdk().CloseAd();
  game->Seconds(2);
  ads().ShowInterstitialAd();
  game->Frames(2);
  sdk().CloseAd();
  game->Seconds(1);
  const auto loads = sdk().TakeLoadRequests();
  ASSERT_GE(loads.size(), 4u);
  for (const auto& load : loads)
    EXPECT_EQ(load.extras, (std::map<std::string, std::string>{{"npa", "1"}}));
  std::ifstream host(dir.path() / "host_bridge.jsonl");
  std::string line, last;
  // The report rows share the file; the consent call is the last of its kind.
  while (std::getline(host, line)) {
    if (line.find("setAdmobConsentStatus") != std::string::npos) last = line;
  }
  EXPECT_EQ(
      last,
      R"({"args":[false],"class":"com.velmora.CJavaBridge","method":"setAdmobConsentStatus"})");
  VLMAdmobManager::SetGDPRAgreedStaus(true);
}

TEST_F(AdServiceTest, AVideoClosedEarlyEarnsNothingAndLoadsAgain) {
  Launch();
  LoadedAndQuiet();
  ads().ShowRewardedVideoAd();
  // One second falls short of the five-second countdown, so no reward has been earned when the
  // video closes.
  game->Seconds(1);
  sdk().CloseAd();
  game->Frames(2);
  // The outcome is announced before the next video is requested.
  EXPECT_EQ(AdMessages(), (Names{"RewardVedioStart", "VedioADRewardClose", "RewardVedioFailed",
                                 "RewardVedioRequest"}));
  EXPECT_FALSE(ads().isVedioRewarded);
}

TEST_F(AdServiceTest, AVideoWatchedToItsEndRewardsBeforeItCloses) {
  Launch();
  LoadedAndQuiet();
  ads().ShowRewardedVideoAd();
  game->Seconds(5.1);  // the countdown
  // The reward is set while the video is still open, and the close then reports success instead of
  // failure. The flag is down again afterwards, so the next video starts unrewarded.
  EXPECT_TRUE(ads().isVedioRewarded);
  sdk().CloseAd();
  game->Frames(2);
  EXPECT_EQ(AdMessages(), (Names{"RewardVedioStart", "VedioADReward", "VedioADRewardClose",
                                 "RewardVedioSuccess", "RewardVedioRequest"}));
  EXPECT_FALSE(ads().isVedioRewarded);
}

TEST_F(AdServiceTest, AClosedInterstitialIsReplacedByAFreshOne) {
  Launch();
  LoadedAndQuiet();
  ads().ShowInterstitialAd();
  game->Frames(2);
  sdk().CloseAd();
  game->Frames(2);
  EXPECT_EQ(AdMessages(), (Names{"InterstitialStart", "InterstitialReward", "InterstitialSuccess",
                                 "IntertitialRequest"}));
  const auto loads = sdk().TakeLoadRequests();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].format, AdFormat::Interstitial);
  EXPECT_EQ(sdk().state().interstitial, "loading");
  EXPECT_EQ(ads().ISRetryCount, 0);
  EXPECT_TRUE(ads().times.isInterstitialAdLoading);
}

TEST_F(AdServiceTest, ShowingWithNothingLoadedRequestsInstead) {
  Launch([](AdsSdk& sdk, kx::Settings&) { sdk.SetFillRate(0); });
  // With a fill rate of 0 no load succeeds. Five seconds let the retries from the start run out,
  // so the one request seen later comes from the show call.
  game->Seconds(5);
  game->TakeMessageNames();
  ads().ShowRewardedVideoAd();
  game->Frames(2);
  EXPECT_FALSE(sdk().showing());
  EXPECT_EQ(AdMessages(), Names{"RewardVedioRequest"});
}

TEST_F(AdServiceTest, WithoutAnApplicationIdNothingIsRequested) {
  kx::log::Clear();
  // Skips Launch, which would set the application id. No service exists afterwards, so the SDK is
  // reached through the session and not through ads().
  LaterLaunch();
  game->Seconds(2);
  EXPECT_EQ(VLMAdmobManager::Instance(), nullptr);
  EXPECT_TRUE(kx::log::Contains("VLMAdmobManager Initialize error: please input correct adUnitId"));
  EXPECT_TRUE(game->session().ads().TakeLoadRequests().empty());
}

TEST_F(AdServiceTest, ShuttingDownWithLoadsInFlightThenStartingAgain) {
  Launch();
  // At 60 frames a second the 0.5 s load takes 30 frames, so 29 leave both loads pending when the
  // game is destroyed.
  game->Frames(29);  // the loads are due in the next frame
  game.reset();
  // The second game must get a service of its own and finish its own loads, untouched by the ones
  // cut off.
  Launch();
  game->Seconds(1);
  EXPECT_TRUE(ads().IsRewardedVideoReady());
}

}  // namespace
}  // namespace gametest
