#include "game/sdk/ads_sdk.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/app/settings.h"
#include "engine/base/log.h"

namespace {

// What the real SDK says when it finds no ad, and when the network lets it down.
constexpr const char* kNoFill = "Request Error: No ad to show.";
constexpr const char* kNetworkError = "Network Error";

// A number setting in [low, high], or the fallback with a log line naming the key.
double NumberSetting(const kx::Settings& settings, const char* key, double fallback, double low,
                     double high) {
  if (!settings.Has(key)) return fallback;
  const std::string text = settings.Get(key);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(value >= low && value <= high)) {
    kx::log::Warning(std::string("settings: ") + key + " must be a number from " +
                     std::to_string(low) + " to " + std::to_string(high) + "; default kept");
    return fallback;
  }
  return value;
}

AdEvent Event(AdEvent::Kind kind, std::string message = {}) {
  AdEvent e;
  e.kind = kind;
  e.message = std::move(message);
  return e;
}

// Every ad unit of ours pays one reward; what it is, the panel that showed it decides.
AdEvent Reward() {
  AdEvent e = Event(AdEvent::Kind::Rewarded);
  e.amount = 1;
  e.type = "reward";
  return e;
}

}  // namespace

AdsSdk::Options AdsSdk::OptionsFrom(const kx::Settings& settings, std::uint64_t seed) {
  Options o;
  o.fillRate = NumberSetting(settings, "ads_fill_rate", o.fillRate, 0, 1);
  o.loadDelay = NumberSetting(settings, "ads_load_delay", o.loadDelay, 0, 600);
  o.videoSeconds = NumberSetting(settings, "ads_video_seconds", o.videoSeconds, 0, 600);
  o.adapterName = settings.Get("ads_adapter");
  o.seed = seed;
  return o;
}

AdsSdk::AdsSdk(Options options)
    : options_(std::move(options)), random_(options_.seed), worker_([this] { Run(); }) {
  ads_[0].format = AdFormat::RewardedVideo;
}

AdsSdk::~AdsSdk() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  worker_.join();
}

void AdsSdk::Initialize(const std::string& appId) {
  std::lock_guard lock(mutex_);
  appId_ = appId;
}

std::shared_ptr<InterstitialAd> AdsSdk::NewInterstitial(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  const int id = nextId_++;
  Ad& ad = ads_[id];
  ad.format = AdFormat::Interstitial;
  ad.unitId = adUnitId;
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(*this, id));
}

AdsSdk::Ad* AdsSdk::Find(int id) {
  auto it = ads_.find(id);
  return it == ads_.end() ? nullptr : &it->second;
}

const AdsSdk::Ad* AdsSdk::Find(int id) const {
  auto it = ads_.find(id);
  return it == ads_.end() ? nullptr : &it->second;
}

const AdsSdk::Ad* AdsSdk::ShowingAd() const {
  for (const auto& [id, ad] : ads_) {
    if (ad.showing) return &ad;
  }
  return nullptr;
}

void AdsSdk::Post(int ad, AdEvent event, double due, bool load) {
  Job job{due, nextOrder_++, ad, std::move(event), load, epoch_};
  auto at = std::upper_bound(jobs_.begin(), jobs_.end(), job, [](const Job& a, const Job& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  jobs_.insert(at, std::move(job));
}

void AdsSdk::Load(int id, const AdRequest& request, const std::string* adUnitId) {
  std::lock_guard lock(mutex_);
  Ad* ad = Find(id);
  if (!ad) return;
  if (adUnitId) ad->unitId = *adUnitId;
  if (loads_.size() < kKeptLoads) loads_.push_back({ad->format, request.extras()});
  ad->state = AdState::Loading;
  // The outcome is drawn now, so a run's fills depend on its requests alone.
  AdEvent answer;
  if (failNext_ > 0) {
    --failNext_;
    answer = Event(AdEvent::Kind::FailedToLoad, kNetworkError);
  } else if (appId_.empty() || ad->unitId.empty() || random_.Value() >= options_.fillRate) {
    answer = Event(AdEvent::Kind::FailedToLoad, kNoFill);
  }
  Post(id, std::move(answer), now_ + options_.loadDelay, true);
}

void AdsSdk::Show(int id) {
  std::lock_guard lock(mutex_);
  Ad* ad = Find(id);
  if (!ad || ad->state != AdState::Loaded || ShowingAd()) return;
  ad->state = AdState::Empty;
  ad->showing = true;
  ad->shownAt = now_;
  ad->rewardRaised = false;
  Post(id, Event(AdEvent::Kind::Opening), now_);
  if (ad->format == AdFormat::RewardedVideo) Post(id, Event(AdEvent::Kind::Started), now_);
}

void AdsSdk::SetHandler(int id, AdEventHandler handler) {
  std::lock_guard lock(mutex_);
  if (Ad* ad = Find(id)) ad->handler = std::move(handler);
}

bool AdObject::IsLoaded() const {
  std::lock_guard lock(sdk_->mutex_);
  const AdsSdk::Ad* ad = sdk_->Find(id_);
  return ad && ad->state == AdsSdk::AdState::Loaded;
}

void AdObject::Show() { sdk_->Show(id_); }

std::string AdObject::MediationAdapterClassName() const {
  std::lock_guard lock(sdk_->mutex_);
  const AdsSdk::Ad* ad = sdk_->Find(id_);
  return ad ? ad->adapter : std::string();
}

void RewardBasedVideoAd::SetHandler(AdEventHandler handler) {
  sdk_->SetHandler(id_, std::move(handler));
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  sdk_->Load(id_, request, &adUnitId);
}

void InterstitialAd::SetHandler(AdEventHandler handler) {
  sdk_->SetHandler(id_, std::move(handler));
}

void InterstitialAd::LoadAd(const AdRequest& request) { sdk_->Load(id_, request, nullptr); }

void InterstitialAd::Destroy() {
  std::lock_guard lock(sdk_->mutex_);
  sdk_->ads_.erase(id_);
}

void AdsSdk::Advance(double now) {
  std::unique_lock lock(mutex_);
  now_ = std::max(now_, now);
  Ad& video = ads_[0];
  if (video.showing && !video.rewardRaised && now_ >= video.shownAt + options_.videoSeconds) {
    video.rewardRaised = true;
    Post(0, Reward(), now_);
  }
  ++epoch_;  // everything posted so far may be raised now
  if (DueJob() != jobs_.end()) work_.notify_one();
  idle_.wait(lock, [this] { return !busy_ && DueJob() == jobs_.end(); });
}

std::vector<AdsSdk::Job>::const_iterator AdsSdk::DueJob() const {
  for (auto it = jobs_.begin(); it != jobs_.end() && it->due <= now_; ++it) {
    if (it->epoch < epoch_) return it;
  }
  return jobs_.end();
}

void AdsSdk::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const auto due = DueJob();
    if (due == jobs_.end()) {
      busy_ = false;
      idle_.notify_all();
      work_.wait(lock, [this] { return stop_ || DueJob() != jobs_.end(); });
      continue;
    }
    busy_ = true;
    Job job = *due;
    jobs_.erase(due);
    Ad* ad = Find(job.ad);
    if (!ad) continue;  // destroyed meanwhile
    if (job.load) {
      const bool filled = job.event.kind == AdEvent::Kind::Loaded;
      ad->state = filled ? AdState::Loaded : AdState::Empty;
      if (filled) ad->adapter = options_.adapterName;
    }
    AdEventHandler handler = ad->handler;
    if (!handler) continue;
    // Handlers may call back into the SDK (a load from a failure handler).
    lock.unlock();
    handler(job.event);
    lock.lock();
  }
}

std::optional<AdsSdk::Showing> AdsSdk::showing() const {
  std::lock_guard lock(mutex_);
  const Ad* ad = ShowingAd();
  if (!ad) return std::nullopt;
  const double left =
      ad->rewardRaised ? 0 : std::max(0.0, ad->shownAt + options_.videoSeconds - now_);
  return Showing{ad->format, ad->format == AdFormat::RewardedVideo ? left : 0, ad->rewardRaised};
}

void AdsSdk::FinishVideo() {
  std::lock_guard lock(mutex_);
  Ad& video = ads_[0];
  if (!video.showing || video.rewardRaised) return;
  video.rewardRaised = true;
  Post(0, Reward(), now_);
}

void AdsSdk::CloseAd() {
  std::lock_guard lock(mutex_);
  for (auto& [id, ad] : ads_) {
    if (!ad.showing) continue;
    ad.showing = false;
    Post(id, Event(AdEvent::Kind::Closed), now_);
  }
}

void AdsSdk::SetFillRate(double fillRate) {
  std::lock_guard lock(mutex_);
  options_.fillRate = std::clamp(fillRate, 0.0, 1.0);
}

void AdsSdk::SetAdapterName(const std::string& name) {
  std::lock_guard lock(mutex_);
  options_.adapterName = name;
}

void AdsSdk::SetLoadDelay(double seconds) {
  std::lock_guard lock(mutex_);
  options_.loadDelay = std::max(0.0, seconds);
}

void AdsSdk::FailNextLoads(int n) {
  std::lock_guard lock(mutex_);
  failNext_ = std::max(0, n);
}

const char* AdsSdk::StateName(const Ad* ad) {
  if (!ad) return "empty";
  if (ad->showing) return "showing";
  static constexpr const char* kNames[] = {"empty", "loading", "loaded"};
  return kNames[static_cast<int>(ad->state)];
}

AdsSdk::State AdsSdk::state() const {
  std::lock_guard lock(mutex_);
  // The newest interstitial is the one the game holds; older ones are destroyed.
  const Ad* interstitial = nullptr;
  int interstitials = 0;
  for (const auto& [id, ad] : ads_) {
    if (ad.format != AdFormat::Interstitial) continue;
    interstitial = &ad;
    ++interstitials;
  }
  return State{!appId_.empty(),        options_.fillRate,       options_.loadDelay, failNext_,
               StateName(&ads_.at(0)), StateName(interstitial), interstitials};
}

std::vector<AdsSdk::LoadRecord> AdsSdk::TakeLoadRequests() {
  std::lock_guard lock(mutex_);
  return std::exchange(loads_, {});
}
