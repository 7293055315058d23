#pragma once
// Our stand-in for the mobile ads SDK: one rewarded-video object, an interstitial object per
// load, load requests with extras, loads that finish after a delay with a fill rate, and the
// events of each ad raised on the SDK's own worker thread, as the real SDK raises them.
//
// Its clock is the game's: late in every frame the game hands it the time (`Advance`)
// and waits until the worker has raised everything due by then. An event is raised by the
// first Advance after the call that caused it, never between two, so the game runs it in the
// next frame's tick whatever the threads' timing: a headless run is reproducible, and a load
// of 1 s takes 1 s of game time in a window and in a test alike.
//
// The application id and the ad unit ids are kept, compared and never written anywhere.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/random.h"

namespace kx {
class Settings;
}

enum class AdFormat { RewardedVideo, Interstitial };

/// A load request: only its extras ("npa" = "1" asks for non-personalised ads).
class AdRequest {
 public:
  class Builder {
   public:
    Builder& AddExtra(const std::string& key, const std::string& value) {
      extras_[key] = value;
      return *this;
    }
    AdRequest Build() const { return AdRequest(extras_); }

   private:
    std::map<std::string, std::string> extras_;
  };
  const std::map<std::string, std::string>& extras() const { return extras_; }

 private:
  explicit AdRequest(std::map<std::string, std::string> extras) : extras_(std::move(extras)) {}
  std::map<std::string, std::string> extras_;
};

/// One event of an ad object. Interstitials raise all but Started and Rewarded.
struct AdEvent {
  enum class Kind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };
  Kind kind = Kind::Loaded;
  std::string message;  // FailedToLoad: why
  double amount = 0;    // Rewarded: the reward of the ad unit
  std::string type;
};

/// Called on the SDK's worker thread.
using AdEventHandler = std::function<void(const AdEvent&)>;

class AdsSdk;

/// What both ad objects answer. Each call takes the SDK's lock: any thread may ask.
class AdObject {
 public:
  bool IsLoaded() const;
  /// Shows a loaded ad full screen; nothing when none is loaded.
  void Show();
  /// The class name of the mediation adapter that served the current ad; empty before one.
  std::string MediationAdapterClassName() const;

 protected:
  AdObject(AdsSdk& sdk, int id) : sdk_(&sdk), id_(id) {}
  AdsSdk* sdk_;
  int id_;
};

/// The SDK's single rewarded-video object (`AdsSdk::RewardBasedVideo`).
class RewardBasedVideoAd : public AdObject {
 public:
  /// Replaces the handler of every event; an empty one unsubscribes.
  void SetHandler(AdEventHandler handler);
  void LoadAd(const AdRequest& request, const std::string& adUnitId);

 private:
  friend class AdsSdk;
  using AdObject::AdObject;
};

/// One interstitial, bound to its ad unit (`AdsSdk::NewInterstitial`).
class InterstitialAd : public AdObject {
 public:
  void SetHandler(AdEventHandler handler);
  void LoadAd(const AdRequest& request);
  /// Frees the ad: no event of it is raised from now on.
  void Destroy();

 private:
  friend class AdsSdk;
  using AdObject::AdObject;
};

class AdsSdk {
 public:
  struct Options {
    double fillRate = 1;   // share of loads that find an ad, 0 to 1
    double loadDelay = 1;  // seconds from a load to its answer
    std::string adapterName;
    double videoSeconds = 5;  // a rewarded video's countdown before its reward
    std::uint64_t seed = 1;
  };
  /// "ads_fill_rate", "ads_load_delay", "ads_adapter", "ads_video_seconds"; a value that does
  /// not read as a number in range is logged and the default kept.
  static Options OptionsFrom(const kx::Settings& settings, std::uint64_t seed);

  explicit AdsSdk(Options options);
  /// Stops the worker and joins it; events not yet raised are dropped.
  ~AdsSdk();
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;

  void Initialize(const std::string& appId);
  RewardBasedVideoAd& RewardBasedVideo() { return rewarded_; }
  std::shared_ptr<InterstitialAd> NewInterstitial(const std::string& adUnitId);

  /// The game's clock, once a frame: raises what is due by `now` on the worker and returns
  /// when the worker has done so.
  void Advance(double now);

  // --- The stand-in's controls: its own ad screen and the automation driver ---------------
  struct Showing {
    AdFormat format;
    double secondsLeft;  // of a rewarded video's countdown; 0 once rewarded
    bool rewarded;
  };
  struct LoadRecord {
    AdFormat format;
    std::map<std::string, std::string> extras;
  };
  struct State {
    bool initialized;
    double fillRate, loadDelay;
    int failNext;
    std::string rewardedVideo, interstitial;  // "empty", "loading", "loaded", "showing"
    int interstitials;                        // interstitial objects not destroyed
  };
  std::optional<Showing> showing() const;
  /// The showing rewarded video's countdown ends now: its reward is raised.
  void FinishVideo();
  /// The viewer closes the showing ad (a video before its end earns nothing).
  void CloseAd();
  void SetFillRate(double fillRate);
  /// The mediation adapter that serves the loads answered from now on.
  void SetAdapterName(const std::string& name);
  void SetLoadDelay(double seconds);
  /// The next `n` loads fail whatever the fill rate.
  void FailNextLoads(int n);
  State state() const;
  /// The load requests received since the last call, oldest first (at most `kKeptLoads`).
  std::vector<LoadRecord> TakeLoadRequests();

  static constexpr std::size_t kKeptLoads = 1000;

 private:
  friend class AdObject;
  friend class RewardBasedVideoAd;
  friend class InterstitialAd;

  // A shown ad is used up: the object may load the next one while it shows.
  enum class AdState { Empty, Loading, Loaded };
  struct Ad {
    AdFormat format = AdFormat::RewardedVideo;
    std::string unitId;
    AdState state = AdState::Empty;
    bool showing = false;
    AdEventHandler handler;
    std::string adapter;
    double shownAt = 0;
    bool rewardRaised = false;
  };
  struct Job {
    double due;
    std::uint64_t order;
    int ad;
    AdEvent event;
    bool load;            // a load's answer: the ad's state changes as it is raised
    std::uint64_t epoch;  // the Advance count when posted: raised by a later Advance only
  };

  void Load(int id, const AdRequest& request, const std::string* adUnitId);
  void Show(int id);
  void SetHandler(int id, AdEventHandler handler);
  void Post(int ad, AdEvent event, double due, bool load = false);
  Ad* Find(int id);
  const Ad* Find(int id) const;
  const Ad* ShowingAd() const;
  static const char* StateName(const Ad* ad);
  void Run();
  /// The first job the worker may raise now, or the end.
  std::vector<Job>::const_iterator DueJob() const;

  Options options_;
  RewardBasedVideoAd rewarded_{*this, 0};
  mutable std::mutex mutex_;
  std::condition_variable work_;  // the worker: a job may be due
  std::condition_variable idle_;  // Advance: the worker has caught up
  std::map<int, Ad> ads_;
  std::vector<Job> jobs_;  // in order of (due, order)
  std::vector<LoadRecord> loads_;
  std::string appId_;
  kx::Random random_;
  double now_ = 0;
  int nextId_ = 1;
  int failNext_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t epoch_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;  // last: it starts once everything above exists
};
