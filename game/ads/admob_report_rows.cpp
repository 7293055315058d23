#include "game/ads/admob_report_rows.h"

namespace {

struct AdapterCodes {
  std::string_view name;
  int offerSource;
  int adSource;
};

// Compared exactly, first match first; the two numberings differ for the maker's own
// interstitial network, the engine vendor's network, IronSource and Facebook.
constexpr AdapterCodes kAdapters[] = {
    {"com.google.ads.mediation.admob.AdMobAdapter", 1, 1},
    {"com.velmora.ad.Interstitial.AdxAds", 0, 2},
    {kEngineVendorAdapter, 4, 3},
    {"com.google.ads.mediation.ironsource.IronSourceAdapter", 3, 4},
    {"com.google.ads.mediation.ironsource.IronSourceRewardedAdapter", 3, 4},
    {"com.vungle.mediation.VungleAdapter", 5, 5},
    {"com.applovin.mediation.ApplovinAdapter", 6, 6},
    {"com.google.ads.mediation.facebook.FacebookAdapter", 2, 7},
    {"com.mopub.mobileads.dfp.adapters.MoPubAdapter", 8, 8},
    {"com.google.ads.mediation.chartboost.ChartboostAdapter", 9, 9},
    {"WMRewardVideoCustomEvent", 10, 10},
    {"com.jirbo.adcolony.AdColonyAdapter", 11, 11},
    {"com.google.ads.mediation.tapjoy.TapjoyAdapter", 12, 12},
    {"com.velmora.ad.admob.Mobvista.interstitialvideoanativedapter."
     "MintegralCustomEventInterstitialVideoNative",
     14, 14},
    {"com.velmora.ad.admob.Mobvista.rewardadapter.MTGToAdmobRewardVideoAdapter", 14, 14},
    {"com.aiming.mdt.sdk.ad.interstitialAd.adapter.AdmobInterstitialAdapter", 15, 15},
    {"com.aiming.mdt.sdk.ad.videoad.adapter.AdmobVideoAdapter", 15, 15},
};

const AdapterCodes* Find(std::string_view adapterName) {
  for (const AdapterCodes& a : kAdapters) {
    if (a.name == adapterName) return &a;
  }
  return nullptr;
}

// Seconds since `since`, or 0 when it was never set.
std::int64_t SinceSet(std::int64_t now, std::int64_t since) { return since > 0 ? now - since : 0; }

}  // namespace

int OfferSourceOf(std::string_view adapterName) {
  const AdapterCodes* a = Find(adapterName);
  return a ? a->offerSource : 0;
}

int AdSourceOf(std::string_view adapterName) {
  const AdapterCodes* a = Find(adapterName);
  return a ? a->adSource : 0;
}

AdReserves ReservesOf(int scene, int action, std::int64_t now, const AdServiceTimes& t) {
  const bool interstitial = scene == kReportSceneInterstitial;
  const bool video = scene == kReportSceneVideo;
  AdReserves r;
  if (action == 10) {
    const bool loading =
        (interstitial && t.isInterstitialAdLoading) || (video && t.isRewardedVideoAdLoading);
    r.reserve2 = loading ? 1 : 2;
    return r;
  }
  if (!interstitial && !video) return r;
  switch (action) {
    case 101:
      r.reserve1 = SinceSet(now, interstitial ? t.lastCallRequestISTime : t.lastCallRequestRVTime);
      break;
    case 102:
      r.reserve1 = SinceSet(now, interstitial ? t.lastCallShowISTime : t.lastCallShowRVTime);
      break;
    case 103:
    case 104:
      // A load is always issued before its outcome, so its time is set.
      r.reserve1 = now - (interstitial ? t.requestISTime : t.requestRVTime);
      break;
    default:
      break;
  }
  return r;
}

ReportFields AdmobAdFields(std::int64_t uptime2, const std::string& adapterName, int scene,
                           int action, int ad_source, bool commercial, int failure, bool remove_ads,
                           const AdReserves& reserves) {
  const std::string time = std::to_string(uptime2);
  return {
      {"uptime2", time},
      {"player_time", time},
      {"scene", std::to_string(scene)},
      {"action", std::to_string(action)},
      {"ad_source", std::to_string(ad_source)},
      {"commercial", commercial ? "1" : "0"},
      {"failure", std::to_string(failure)},
      {"remove_ads", remove_ads ? "1" : "0"},
      {"reserve1", std::to_string(reserves.reserve1)},
      {"reserve2", std::to_string(reserves.reserve2)},
      {"reserve3", adapterName},
      {"reserve4", ""},
  };
}

std::string JoinReportFields(const ReportFields& fields) {
  std::string text;
  for (const auto& [key, value] : fields) {
    if (!text.empty()) text += '&';
    text += key + '=' + value;
  }
  return text;
}
