#include "game/ads/vlm_admob_manager.h"

#include <cmath>

#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/ads/ad_event_queue.h"
#include "game/core/msg_manager.h"
#include "game/sdk/host_bridge.h"

namespace {

// Report scene codes: the rewarded video and the interstitial.
constexpr int kVideo = kReportSceneVideo;
constexpr int kInterstitial = kReportSceneInterstitial;

// The debug log writes consent as the host platform prints a boolean.
const char* BoolText(bool b) { return b ? "True" : "False"; }

std::string Number(double v) {
  return v == std::floor(v) ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
}

}  // namespace

void VLMAdmobManager::Initialize(const std::string& appid, bool isAgreedGDPRPolicy) {
  SetGDPRAgreedStaus(isAgreedGDPRPolicy);
  if (appid.empty()) {
    kx::log::Info("VLMAdmobManager Initialize error: please input correct adUnitId");
    return;
  }
  if (Instance()) return;
  kx::log::Info("Initialize admobManager");
  kx::Scene* scene = kx::Scene::Current();
  if (!scene) return;
  kx::GameObject* util = scene->Find("AdmobUtil");
  if (!util) util = &scene->CreateObject("AdmobUtil");
  util->AddComponent<VLMAdmobManager>();
  admobAppid = appid;
  if (AdsSdk* sdk = scene->Get<AdsSdk>()) sdk->Initialize(appid);
}

void VLMAdmobManager::SetGDPRAgreedStaus(bool isAgreed) {
  kx::log::Info(std::string("VLMAdmobManager SetGDPRAgreedStaus: ") + BoolText(isAgreed));
  isAgreeGDPR = isAgreed;
  kx::Scene* scene = kx::Scene::Current();
  if (HostBridge* host = scene ? scene->Get<HostBridge>() : nullptr) {
    host->CallStatic("com.velmora.CJavaBridge", "setAdmobConsentStatus",
                     nlohmann::json::array({isAgreed}));
  }
}

void VLMAdmobManager::OnCreate() {
  if (instance) return;  // a second service stays idle
  instance = this;
  if (gameObject().name() != "AdmobUtil") gameObject().SetName("AdmobUtil");
  sdk_ = scene().Get<AdsSdk>();
  if (const kx::Settings* settings = scene().Get<kx::Settings>()) {
    rewardedUnit_ = settings->Get("ads_rewarded_unit");
    interstitialUnit_ = settings->Get("ads_interstitial_unit");
  }
  queue_ = std::make_shared<AdEventQueue>();
}

void VLMAdmobManager::OnFirstTick() {
  if (instance.get() != this) return;
  if (admobAppid.empty()) {
    kx::log::Info("VLMAdmobManager error:admobAppid is null please invoke Initialize");
  }
  if (!rewardBasedVideo) SubscribeRewardedVideo();
  RequestRewardedVideoAd(rewardedUnit_);
  RequestInterstitialAd(interstitialUnit_, false);
}

void VLMAdmobManager::OnTick() {
  if (!queue_) return;
  for (const QueuedAdEvent& e : queue_->Take()) Dispatch(e);
}

void VLMAdmobManager::OnDestroy() {
  if (instance.get() == this || !instance) instance.reset();
  if (!queue_) return;
  // Events the SDK raises from now on, or has raised and we have not run, are dropped.
  queue_->Close();
  if (rewardBasedVideo) rewardBasedVideo->SetHandler({});
  if (admobInterstitialAd) admobInterstitialAd->Destroy();
}

void VLMAdmobManager::SubscribeRewardedVideo() {
  if (!sdk_) return;
  rewardBasedVideo = &sdk_->RewardBasedVideo();
  rewardBasedVideo->SetHandler(
      [queue = queue_](const AdEvent& e) { queue->Push(AdFormat::RewardedVideo, e); });
}

void VLMAdmobManager::Dispatch(const QueuedAdEvent& queued) {
  using Kind = AdEvent::Kind;
  const AdEvent& e = queued.event;
  if (queued.format == AdFormat::RewardedVideo) {
    switch (e.kind) {
      case Kind::Loaded:
        return HandleRewardBasedVideoLoaded();
      case Kind::FailedToLoad:
        return HandleRewardBasedVideoFailedToLoad(e.message);
      case Kind::Opening:
        return HandleRewardBasedVideoOpened();
      case Kind::Started:
        return HandleRewardBasedVideoStarted();
      case Kind::Rewarded:
        return HandleRewardBasedVideoRewarded(e.amount, e.type);
      case Kind::Closed:
        return HandleRewardBasedVideoClosed();
      case Kind::LeftApplication:
        return HandleRewardBasedVideoLeftApplication();
    }
    return;
  }
  switch (e.kind) {
    case Kind::Loaded:
      return HandleAdLoaded();
    case Kind::FailedToLoad:
      return HandleFailedToReceiveAd(e.message, queued.interstitial);
    case Kind::Opening:
      return HandleAdOpened(queued.interstitial);
    case Kind::Closed:
      return HandleAdClosed(queued.interstitial);
    case Kind::LeftApplication:
      return HandleAdLeavingApplication();
    case Kind::Started:
    case Kind::Rewarded:
      return;  // interstitials raise neither
  }
}

AdRequest VLMAdmobManager::BuildRequest() const {
  AdRequest::Builder builder;
  if (!isAgreeGDPR) builder.AddExtra("npa", "1");
  return builder.Build();
}

void VLMAdmobManager::Send(const char* name, const std::string* adapter) {
  Message m(name);
  if (adapter) m.AddArg(OFFER_SOURCE, GetOfferSource(*adapter));
  MsgManager::Send(m);
}

std::string VLMAdmobManager::RewardedAdapter() const {
  return rewardBasedVideo ? rewardBasedVideo->MediationAdapterClassName() : std::string();
}

std::string VLMAdmobManager::InterstitialAdapter() const {
  return admobInterstitialAd ? admobInterstitialAd->MediationAdapterClassName() : std::string();
}

// --- Rewarded video -----------------------------------------------------------------------

void VLMAdmobManager::RequestRewardedVideoAd(const std::string& adUnitId) {
  ReportAdmobAd("", kVideo, 101, true, 0, false);
  times.lastCallRequestRVTime = GetTimeStamp(true);
  if (adUnitId.empty()) {
    kx::log::Info("VLMAdmobManager RequestRewardedVideoAd error: please input correct adUnitId");
    return;
  }
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    kx::log::Info("VLMAdmobManager RequestRewardedVideoAd warning: is loaded");
    ReportAdmobAd(RewardedAdapter(), kVideo, 105, true, 0, false);
    return;
  }
  if (times.isRewardedVideoAdLoading) {
    kx::log::Info("VLMAdmobManager RequestRewardedVideoAd warning: is loading");
    ReportAdmobAd(RewardedAdapter(), kVideo, 106, true, 0, false);
    return;
  }
  if (!rewardBasedVideo) SubscribeRewardedVideo();
  if (!rewardBasedVideo) return;
  retryCount = 0;
  RVAdUnitId = adUnitId;
  rewardBasedVideo->LoadAd(BuildRequest(), adUnitId);
  times.requestRVTime = GetTimeStamp(true);
  times.isRewardedVideoAdLoading = true;
  ReportAdmobAd(RewardedAdapter(), kVideo, 8, true, 0, false);
  Send("RewardVedioRequest");
}

void VLMAdmobManager::RequestRewardedVideoAdAgain() { RequestRewardedVideoAd(rewardedUnit_); }

void VLMAdmobManager::RetryRequestRewardedVideoAd() {
  ++retryCount;
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(BuildRequest(), RVAdUnitId);
  ReportAdmobAd(RewardedAdapter(), kVideo, 8, true, 0, false);
  Send("RewardVedioRequest");
}

void VLMAdmobManager::ShowRewardedVideoAd() {
  ReportAdShowChance(kVideo);
  times.lastCallShowRVTime = GetTimeStamp(true);
  if (IsRewardedVideoReady()) {
    rewardBasedVideo->Show();
    return;
  }
  ReportAdmobAd(RewardedAdapter(), kVideo, 10, true, 0, false);
  RequestRewardedVideoAd(RVAdUnitId);
}

bool VLMAdmobManager::IsRewardedVideoReady() {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

// --- Interstitial -------------------------------------------------------------------------

void VLMAdmobManager::RequestInterstitialAd(const std::string& adUnitId, bool isRetry) {
  ReportAdmobAd("", kInterstitial, 101, true, 0, false);
  times.lastCallRequestISTime = GetTimeStamp(true);
  ISRetryCount = isRetry ? ISRetryCount + 1 : 0;
  if (adUnitId.empty()) {
    kx::log::Info("VLMAdmobManager RequestInterstitialAd error: please input correct adUnitId");
    return;
  }
  if (admobInterstitialAd && admobInterstitialAd->IsLoaded()) {
    kx::log::Info("VLMAdmobManager RequestInterstitialAd warning: is loaded");
    ReportAdmobAd(InterstitialAdapter(), kInterstitial, 105, true, 0, false);
    return;
  }
  if (times.isInterstitialAdLoading) {
    kx::log::Info("VLMAdmobManager RequestInterstitialAd warning: is loading");
    ReportAdmobAd(InterstitialAdapter(), kInterstitial, 106, true, 0, false);
    return;
  }
  if (!sdk_) return;
  ISAdUnitId = adUnitId;
  // A fresh object per load. One still showing lives on in its own handler (the SDK's), until
  // its close destroys it.
  admobInterstitialAd = sdk_->NewInterstitial(adUnitId);
  admobInterstitialAd->SetHandler([queue = queue_, sender = admobInterstitialAd](const AdEvent& e) {
    queue->Push(AdFormat::Interstitial, e, sender);
  });
  admobInterstitialAd->LoadAd(BuildRequest());
  times.requestISTime = GetTimeStamp(true);
  times.isInterstitialAdLoading = true;
  ReportAdmobAd(InterstitialAdapter(), kInterstitial, 8, true, 0, false);
  Send("IntertitialRequest");
}

void VLMAdmobManager::RequestInterstitialAdAgain() {
  RequestInterstitialAd(interstitialUnit_, false);
}

void VLMAdmobManager::ShowInterstitialAd() {
  ReportAdShowChance(kInterstitial);
  times.lastCallShowISTime = GetTimeStamp(true);
  if (IsInterstitialReady()) {
    admobInterstitialAd->Show();
    return;
  }
  ReportAdmobAd(InterstitialAdapter(), kInterstitial, 10, true, 0, false);
  RequestInterstitialAd(ISAdUnitId, false);
}

bool VLMAdmobManager::IsInterstitialReady() {
  return admobInterstitialAd && admobInterstitialAd->IsLoaded();
}

// --- SDK events ---------------------------------------------------------------------------

void VLMAdmobManager::HandleRewardBasedVideoLoaded() {
  kx::log::Info("HandleRewardBasedVideoLoaded event received: ");
  times.isRewardedVideoAdLoading = false;
  retryCount = 0;
  const std::string adapter = RewardedAdapter();
  ReportAdmobAd(adapter, kVideo, 103, true, 0, false);
  Send("RewardVedioLoadSuccess", &adapter);
}

void VLMAdmobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  const std::string adapter = RewardedAdapter();
  kx::log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message +
                "adapter name: " + adapter);
  times.isRewardedVideoAdLoading = false;
  ReportAdmobAd(adapter, kVideo, 104, true, 1, false);
  if (retryCount <= 2) {
    RetryRequestRewardedVideoAd();
  } else {
    retryCount = 0;
  }
  Send("RewardVedioLoadFaild", &adapter);
}

void VLMAdmobManager::HandleRewardBasedVideoOpened() {
  kx::log::Info("HandleRewardBasedVideoOpened event received: ");
}

void VLMAdmobManager::HandleRewardBasedVideoStarted() {
  kx::log::Info("HandleRewardBasedVideoStarted event received: ");
  const std::string adapter = RewardedAdapter();
  Send("RewardVedioStart", &adapter);
  ReportAdmobAd(adapter, kVideo, 3, true, 0, false);
}

void VLMAdmobManager::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
  const std::string adapter = RewardedAdapter();
  kx::log::Info("HandleRewardBasedVideoRewarded event received for " + Number(amount) + " " + type +
                "adapter name: " + adapter);
  isVedioRewarded = true;
  Send("VedioADReward", &adapter);
  ReportAdmobAd(adapter, kVideo, 4, true, 0, false);
}

void VLMAdmobManager::HandleRewardBasedVideoClosed() {
  kx::log::Info("HandleRewardBasedVideoClosed event received: ");
  const std::string adapter = RewardedAdapter();
  Send("VedioADRewardClose");
  Send(isVedioRewarded ? "RewardVedioSuccess" : "RewardVedioFailed", &adapter);
  isVedioRewarded = false;
  RequestRewardedVideoAd(RVAdUnitId);
}

void VLMAdmobManager::HandleRewardBasedVideoLeftApplication() {
  kx::log::Info("HandleRewardBasedVideoLeftApplication event received: ");
  ReportAdmobAd(RewardedAdapter(), kVideo, 2, true, 0, false);
}

void VLMAdmobManager::HandleAdLoaded() {
  kx::log::Info("HandleAdLoaded event received: ");
  times.isInterstitialAdLoading = false;
  const std::string adapter = InterstitialAdapter();
  ReportAdmobAd(adapter, kInterstitial, 103, true, 0, false);
  Send("IntertitialLoadSuccess", &adapter);
}

void VLMAdmobManager::HandleFailedToReceiveAd(const std::string& message,
                                              const std::shared_ptr<InterstitialAd>& sender) {
  const std::string adapter = sender ? sender->MediationAdapterClassName() : InterstitialAdapter();
  kx::log::Info("HandleFailedToReceiveAd event received with message: " + message +
                "adapter name: " + adapter);
  times.isInterstitialAdLoading = false;
  // The retry makes a fresh object; the SDK would keep the failed one for the whole run.
  if (sender) sender->Destroy();
  if (sender == admobInterstitialAd) admobInterstitialAd.reset();
  if (ISRetryCount <= 2) RequestInterstitialAd(ISAdUnitId, true);
  ReportAdmobAd(adapter, kInterstitial, 104, true, 0, false);
  Send("IntertitialLoadFaild", &adapter);
}

void VLMAdmobManager::HandleAdOpened(const std::shared_ptr<InterstitialAd>& sender) {
  kx::log::Info("HandleAdOpened event received: ");
  // As at the close: the ad that opened, not the next one the panel asked for at once.
  const std::string adapter = sender ? sender->MediationAdapterClassName() : InterstitialAdapter();
  Send("InterstitialStart", &adapter);
  ReportAdmobAd(adapter, kInterstitial, 1, true, 0, false);
}

void VLMAdmobManager::HandleAdClosed(const std::shared_ptr<InterstitialAd>& sender) {
  kx::log::Info("HandleAdClosed event received: ");
  const std::string adapter = sender ? sender->MediationAdapterClassName() : InterstitialAdapter();
  Send("InterstitialReward");
  Send("InterstitialSuccess", &adapter);
  if (sender) sender->Destroy();
  if (sender == admobInterstitialAd) admobInterstitialAd.reset();
  RequestInterstitialAd(ISAdUnitId, false);
  ReportAdmobAd(adapter, kInterstitial, 7, true, 0, false);
}

void VLMAdmobManager::HandleAdLeavingApplication() {
  kx::log::Info("HandleAdLeavingApplication event received: ");
  ReportAdmobAd(InterstitialAdapter(), kInterstitial, 2, true, 0, false);
}

void VLMAdmobManager::VisitFields(kx::FieldVisitor& v) {
  // admobAppid, RVAdUnitId and ISAdUnitId are identifiers: the driver never reads them.
  v("retryCount", retryCount);
  v("ISRetryCount", ISRetryCount);
  v("isInterstitialAdLoading", times.isInterstitialAdLoading);
  v("isRewardedVideoAdLoading", times.isRewardedVideoAdLoading);
  v("OFFER_SOURCE", OFFER_SOURCE);
  v("isVedioRewarded", isVedioRewarded);
  v.Op("RequestRewardedVideoAdAgain", this, &VLMAdmobManager::RequestRewardedVideoAdAgain);
  v.Op("ShowRewardedVideoAd", this, &VLMAdmobManager::ShowRewardedVideoAd);
  v.Op("IsRewardedVideoReady", this, &VLMAdmobManager::IsRewardedVideoReady);
  v.Op("RequestInterstitialAdAgain", this, &VLMAdmobManager::RequestInterstitialAdAgain);
  v.Op("ShowInterstitialAd", this, &VLMAdmobManager::ShowInterstitialAd);
  v.Op("IsInterstitialReady", this, &VLMAdmobManager::IsInterstitialReady);
  v.Op("GetVedioOfferSource", this, &VLMAdmobManager::GetVedioOfferSource);
  v.Op("GetInterstitialOfferSource", this, &VLMAdmobManager::GetInterstitialOfferSource);
  v.Op("ReportRewardVideoBtnAvailable", this, &VLMAdmobManager::ReportRewardVideoBtnAvailable);
  // The consent calls are static; the driver reaches them through the service all the same.
  if (v.WantsOperations()) {
    v.Operation("SetGDPRAgreedStaus", kx::detail::MakeOperation<void, bool>(SetGDPRAgreedStaus));
    v.Operation("GetGDPRAgreedStaus", kx::detail::MakeOperation<bool>(GetGDPRAgreedStaus));
  }
}
