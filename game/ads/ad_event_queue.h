#pragma once
// Hands the ads SDK's events to the game thread: the SDK's worker pushes them as it raises
// them, the ad service's frame tick takes them all and runs its handlers. Once closed (the
// service is going away with the game) pushes are dropped, so an event raised during
// shutdown finds nobody.

#include <memory>
#include <mutex>
#include <vector>

#include "game/sdk/ads_sdk.h"

struct QueuedAdEvent {
  AdFormat format;
  AdEvent event;
  std::shared_ptr<InterstitialAd> interstitial;  // the interstitial that raised it
};

class AdEventQueue {
 public:
  /// Any thread.
  void Push(AdFormat format, const AdEvent& event,
            std::shared_ptr<InterstitialAd> interstitial = nullptr) {
    std::lock_guard lock(mutex_);
    if (!closed_) events_.push_back({format, event, std::move(interstitial)});
  }
  /// The game thread: everything pushed so far, oldest first.
  std::vector<QueuedAdEvent> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<QueuedAdEvent> events_;
  bool closed_ = false;
};
