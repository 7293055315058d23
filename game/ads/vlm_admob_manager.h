#pragma once
// The ad service: keeps one rewarded video and one interstitial loaded ahead, retries failed
// loads a bounded number of times, shows an ad when a panel asks and reloads after it, and
// turns every SDK event into a bus message and a usage report.
//
// Panels use four calls and three messages: `IsRewardedVideoReady()`, then
// `ShowRewardedVideoAd()` and `RequestRewardedVideoAdAgain()`; a panel that is showing marks
// itself rewarded on "VedioADReward" and grants on "VedioADRewardClose" (a video closed early
// sends only the second). The interstitial: `IsInterstitialReady()`, `ShowInterstitialAd()`,
// `RequestInterstitialAdAgain()`, and "InterstitialReward" when it closes.
//
// The SDK raises its events on its own thread; they wait in a queue and the handlers below run
// on the game thread, in this service's frame tick.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "game/ads/admob_report_rows.h"
#include "game/sdk/ads_sdk.h"

class AdEventQueue;
struct QueuedAdEvent;

class VLMAdmobManager : public kx::Component {
 public:
  /// The service, or none before `Initialize` made it (no log line: panels ask freely).
  static VLMAdmobManager* Instance() { return instance.get(); }
  static void Initialize(const std::string& appid, bool isAgreedGDPRPolicy);
  static void SetGDPRAgreedStaus(bool isAgreed);
  static bool GetGDPRAgreedStaus() { return isAgreeGDPR; }
  /// Seconds (true) or milliseconds (false) since 1970-01-01 00:00:00 UTC on the device's
  /// clock (which the driver can pin), rounded to the nearest.
  static std::int64_t GetTimeStamp(bool bSecondsflag);

  void OnCreate() override;
  void OnFirstTick() override;
  /// Runs the handlers of the SDK events queued since the last frame.
  void OnTick() override;
  void OnDestroy() override;
  void VisitFields(kx::FieldVisitor& v) override;

  // Rewarded video
  void RequestRewardedVideoAd(const std::string& adUnitId);
  void RequestRewardedVideoAdAgain();
  void RetryRequestRewardedVideoAd();
  void ShowRewardedVideoAd();
  bool IsRewardedVideoReady();

  // Interstitial
  void RequestInterstitialAd(const std::string& adUnitId, bool isRetry);
  void RequestInterstitialAdAgain();
  void ShowInterstitialAd();
  bool IsInterstitialReady();

  // Usage reports: the rows of table "velmorasdk_ads", written to the debug log
  // (vlm_admob_reports.cpp).
  void ReportAdmobAd(const std::string& adapterName, int scene, int action, bool commercial,
                     int failure, bool remove_ads);
  void ReportAdmobAdData(const std::string& adapterName, int scene, int action, int ad_source,
                         bool commercial, int failure, bool remove_ads);
  void ReportTrellDictionaryData(const std::string& tableName, const ReportFields& fields);
  /// Where a row would be sent on; it is not, by design.
  void ReportData(const std::string& /*tableName*/, const std::string& /*data*/) {}
  void ReportAdShowChance(int scene);
  void ReportRewardVideoBtnAvailable(bool available);
  /// The ad network code of a mediation adapter's class name, as the ad messages carry it.
  int GetOfferSource(const std::string& adapterName);
  /// The offer source of the rewarded video's / the interstitial's adapter; 0 without one.
  int GetVedioOfferSource();
  int GetInterstitialOfferSource();

  // SDK event handlers (game thread).
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleAdLoaded();
  /// `sender` is the interstitial that failed: it is destroyed (it can never show).
  void HandleFailedToReceiveAd(const std::string& message,
                               const std::shared_ptr<InterstitialAd>& sender);
  /// `sender` is the interstitial that opened: a newer one may be loading by now.
  void HandleAdOpened(const std::shared_ptr<InterstitialAd>& sender);
  /// `sender` is the interstitial that closed: a newer one may be loading by now.
  void HandleAdClosed(const std::shared_ptr<InterstitialAd>& sender);
  void HandleAdLeavingApplication();

  static inline kx::Handle<VLMAdmobManager> instance;
  static inline std::string admobAppid;
  static inline bool isAgreeGDPR = true;

  std::shared_ptr<InterstitialAd> admobInterstitialAd;
  RewardBasedVideoAd* rewardBasedVideo = nullptr;
  int retryCount = 0;
  int ISRetryCount = 0;
  std::string RVAdUnitId;
  std::string ISAdUnitId;
  /// When each format was last requested, asked for and shown, and whether it is loading.
  AdServiceTimes times;
  std::string OFFER_SOURCE = "offer_source";
  bool isVedioRewarded = false;

 private:
  AdRequest BuildRequest() const;
  void SubscribeRewardedVideo();
  void Dispatch(const QueuedAdEvent& queued);
  /// Sends `name`; with an adapter, its offer source as "offer_source".
  void Send(const char* name, const std::string* adapter = nullptr);
  std::string RewardedAdapter() const;
  std::string InterstitialAdapter() const;

  AdsSdk* sdk_ = nullptr;
  std::shared_ptr<AdEventQueue> queue_;
  // The configured ad units (settings); kept out of VisitFields, so the driver never shows
  // them, like RVAdUnitId and ISAdUnitId.
  std::string rewardedUnit_;
  std::string interstitialUnit_;
};
