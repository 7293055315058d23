#pragma once
// How the ad service's usage rows (table "velmorasdk_ads") are composed: the two numberings
// of the mediation adapters, reserve1 and reserve2 by action, and the fields in their order.
// The ad service's reporting operations are thin calls of these.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Our class name for the engine vendor's ad network adapter (offer source 4, ad source 3).
inline constexpr std::string_view kEngineVendorAdapter =
    "com.korvalix.ads.mediation.EngineVendorAdapter";

/// The ad network code of an adapter's class name in the funnel rows and ad messages.
int OfferSourceOf(std::string_view adapterName);
/// The ad network code of an adapter's class name in the ad-service rows.
int AdSourceOf(std::string_view adapterName);

/// Report scene codes of the two ad formats.
inline constexpr int kReportSceneInterstitial = 1;
inline constexpr int kReportSceneVideo = 5;

/// What reserve1 and reserve2 read of the ad service, as stored before the operation that
/// reports records its own call.
struct AdServiceTimes {
  std::int64_t requestISTime = 0;
  std::int64_t requestRVTime = 0;
  std::int64_t lastCallRequestISTime = 0;
  std::int64_t lastCallRequestRVTime = 0;
  std::int64_t lastCallShowISTime = 0;
  std::int64_t lastCallShowRVTime = 0;
  bool isInterstitialAdLoading = false;
  bool isRewardedVideoAdLoading = false;
};

struct AdReserves {
  /// Seconds since the matching earlier step, for the actions that measure one.
  std::int64_t reserve1 = 0;
  int reserve2 = 0;
};

/// reserve1 and reserve2 of a row of `action` for `scene`, at `now` (seconds).
AdReserves ReservesOf(int scene, int action, std::int64_t now, const AdServiceTimes& times);

/// Key and value pairs in the order they are written.
using ReportFields = std::vector<std::pair<std::string, std::string>>;

/// The fields of an ad-service row; `uptime2` is the second reading of the clock.
ReportFields AdmobAdFields(std::int64_t uptime2, const std::string& adapterName, int scene,
                           int action, int ad_source, bool commercial, int failure, bool remove_ads,
                           const AdReserves& reserves);

/// key=value pairs joined by '&', in order; nothing is escaped.
std::string JoinReportFields(const ReportFields& fields);
