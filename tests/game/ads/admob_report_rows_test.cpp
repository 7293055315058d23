// The composition of the ad service's rows: the two adapter numberings, reserve1 and reserve2
// by action and scene, and the fields in their order.

#include "game/ads/admob_report_rows.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Checks, without a running game, the pure functions that turn an ad event into a report row.
// Adapter class names are mapped to two separate numberings, the action and scene select which
// time stamp reserve1 is measured from, and the fields are then joined into one text. The first
// two parts are tables, so a new adapter or action is covered by adding a line; the last compares
// whole strings, because the order of the fields is part of the format.
struct AdapterCase {
  const char* name;
  int offerSource;
  int adSource;
};

class Adapter : public ::testing::TestWithParam<AdapterCase> {};

// Both lookups take the same name but may disagree: the IronSource classes give 3 as offer source
// and 4 as ad source. The name is printed on failure, since the case index alone would not tell
// which adapter broke.
TEST_P(Adapter, MapsToItsOfferSourceAndItsAdSource) {
  EXPECT_EQ(OfferSourceOf(GetParam().name), GetParam().offerSource) << GetParam().name;
  EXPECT_EQ(AdSourceOf(GetParam().name), GetParam().adSource) << GetParam().name;
}

// Several classes of one network may share a number, as the two ending in 14 do. The last two
// entries differ from known names only by letter case and by a trailing space, so a looser
// comparison would fail here.
INSTANTIATE_TEST_SUITE_P(
    Names, Adapter,
    ::testing::Values(
        AdapterCase{"com.google.ads.mediation.admob.AdMobAdapter", 1, 1},
        // The four rows where the numberings differ.
        AdapterCase{"com.velmora.ad.Interstitial.AdxAds", 0, 2},
        AdapterCase{"com.korvalix.ads.mediation.EngineVendorAdapter", 4, 3},
        AdapterCase{"com.google.ads.mediation.ironsource.IronSourceAdapter", 3, 4},
        AdapterCase{"com.google.ads.mediation.ironsource.IronSourceRewardedAdapter", 3, 4},
        AdapterCase{"com.google.ads.mediation.facebook.FacebookAdapter", 2, 7},
        AdapterCase{"com.vungle.mediation.VungleAdapter", 5, 5},
        AdapterCase{"com.applovin.mediation.ApplovinAdapter", 6, 6},
        AdapterCase{"com.mopub.mobileads.dfp.adapters.MoPubAdapter", 8, 8},
        AdapterCase{"com.google.ads.mediation.chartboost.ChartboostAdapter", 9, 9},
        AdapterCase{"WMRewardVideoCustomEvent", 10, 10},
        AdapterCase{"com.jirbo.adcolony.AdColonyAdapter", 11, 11},
        AdapterCase{"com.google.ads.mediation.tapjoy.TapjoyAdapter", 12, 12},
        AdapterCase{"com.velmora.ad.admob.Mobvista.interstitialvideoanativedapter."
                    "MintegralCustomEventInterstitialVideoNative",
                    14, 14},
        AdapterCase{"com.velmora.ad.admob.Mobvista.rewardadapter.MTGToAdmobRewardVideoAdapter", 14,
                    14},
        AdapterCase{"com.aiming.mdt.sdk.ad.interstitialAd.adapter.AdmobInterstitialAdapter", 15,
                    15},
        AdapterCase{"com.aiming.mdt.sdk.ad.videoad.adapter.AdmobVideoAdapter", 15, 15},
        // Compared exactly: anything else is 0.
        AdapterCase{"", 0, 0}, AdapterCase{"com.example.UnknownAdapter", 0, 0},
        AdapterCase{"com.vungle.mediation.vungleadapter", 0, 0},
        AdapterCase{"WMRewardVideoCustomEvent ", 0, 0}));

// Scene 1 is the interstitial and 5 the video; other scenes appear only to show that they get no
// measurement.
struct ReserveCase {
  int scene;
  int action;
  std::int64_t reserve1;
  int reserve2;
};

class Reserves : public ::testing::TestWithParam<ReserveCase> {};

// At now = 1000, with every time stamp set to its own value and a video load under way.
TEST_P(Reserves, DependOnTheActionAndTheFormat) {
  AdServiceTimes t;
  // Each stamp lies at a different distance from 1000, namely 100, 200, 10, 20, 30 and 40, so a
  // result read from the wrong field shows up as a wrong number.
  t.requestISTime = 900;
  t.requestRVTime = 800;
  t.lastCallRequestISTime = 990;
  t.lastCallRequestRVTime = 980;
  t.lastCallShowISTime = 970;
  t.lastCallShowRVTime = 960;
  // Only the video flag is raised, so action 10 gives 1 for scene 5 and 2 for scene 1.
  t.isRewardedVideoAdLoading = true;
  const ReserveCase& c = GetParam();
  const AdReserves r = ReservesOf(c.scene, c.action, 1000, t);
  EXPECT_EQ(r.reserve1, c.reserve1) << c.scene << " " << c.action;
  EXPECT_EQ(r.reserve2, c.reserve2) << c.scene << " " << c.action;
}

// Action 101 counts from the last request call (1000 - 990 = 10), 102 from the last show call
// (1000 - 970 = 30), and 103 and 104 from the time the load was issued (1000 - 900 = 100).
INSTANTIATE_TEST_SUITE_P(
    Actions, Reserves,
    ::testing::Values(ReserveCase{1, 101, 10, 0}, ReserveCase{5, 101, 20, 0},
                      ReserveCase{1, 102, 30, 0}, ReserveCase{5, 102, 40, 0},
                      ReserveCase{1, 103, 100, 0}, ReserveCase{5, 103, 200, 0},
                      ReserveCase{1, 104, 100, 0}, ReserveCase{5, 104, 200, 0},
                      // Show with nothing loaded: 1 while a load of that kind runs, else 2.
                      ReserveCase{5, 10, 0, 1}, ReserveCase{1, 10, 0, 2}, ReserveCase{3, 10, 0, 2},
                      // Other scenes measure nothing.
                      ReserveCase{3, 101, 0, 0}, ReserveCase{0, 103, 0, 0},
                      // Actions that carry nothing.
                      ReserveCase{1, 1, 0, 0}, ReserveCase{5, 2, 0, 0}, ReserveCase{5, 3, 0, 0},
                      ReserveCase{5, 4, 0, 0}, ReserveCase{5, 6, 0, 0}, ReserveCase{1, 7, 0, 0},
                      ReserveCase{5, 8, 0, 0}, ReserveCase{5, 11, 0, 0}, ReserveCase{1, 105, 0, 0},
                      ReserveCase{5, 106, 0, 0}));

// Times that were never set must give 0, not the whole span from an unset stamp up to now.
TEST(Reserves, AFirstRequestOrShowMeasuresNothing) {
  const AdServiceTimes never;
  for (int scene : {kReportSceneInterstitial, kReportSceneVideo}) {
    for (int action : {101, 102}) {
      EXPECT_EQ(ReservesOf(scene, action, 1000, never).reserve1, 0) << scene << " " << action;
    }
  }
}

TEST(AdmobAdFields, AreWrittenInTheirOrderAndJoinedWithoutEscaping) {
  // Past 2038-01-19 the times keep all their digits.
  const std::int64_t later = 2214000000;
  // The one time fills both uptime2 and player_time, and the adapter name ends up in reserve3. Its
  // "&b=c" passes through unchanged, so a reader that splits at "&" would see an additional field
  // b.
  const ReportFields fields =
      AdmobAdFields(later, "com.x.A&b=c", 5, 104, 0, true, 1, false, AdReserves{7, 0});
  EXPECT_EQ(JoinReportFields(fields),
            "uptime2=2214000000&player_time=2214000000&scene=5&action=104&ad_source=0"
            "&commercial=1&failure=1&remove_ads=0&reserve1=7&reserve2=0&reserve3=com.x.A&b=c"
            "&reserve4=");
  // The flags are reversed and the adapter is empty: fields without a value still write their key
  // and "=", so the number of fields stays the same.
  EXPECT_EQ(JoinReportFields(AdmobAdFields(5, "", 1, 1, 2, false, 0, true, AdReserves{})),
            "uptime2=5&player_time=5&scene=1&action=1&ad_source=2&commercial=0&failure=0"
            "&remove_ads=1&reserve1=0&reserve2=0&reserve3=&reserve4=");
  // No fields give an empty text, without a stray separator.
  EXPECT_EQ(JoinReportFields({}), "");
}

}  // namespace
