#pragma once
// Runs the delayed sequences of one scene, in the order they were started.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/life.h"
#include "engine/time/clock.h"
#include "engine/time/coroutine.h"

namespace kx {

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}

  /// Runs `c` up to its first wait and keeps it if it is not finished. `owner` is the life of
  /// the component that started it; `tag` identifies that component for `StopOwnedBy`.
  void Start(Coroutine c, std::shared_ptr<const Life> owner, const void* tag);
  /// Resumes every sequence whose wait is over, oldest first. Sequences started meanwhile
  /// wait for a later call.
  void ResumeDue();
  /// Ends the sequences started by `tag` at once.
  void StopOwnedBy(const void* tag);
  /// Drops the sequences whose owner is gone.
  void DropDead();

  const Time& time() const { return time_; }
  std::size_t size() const { return running_.size(); }

 private:
  struct Running {
    Coroutine coroutine;
    std::shared_ptr<const Life> owner;
    const void* tag;
    bool stopped = false;
  };
  const Time& time_;
  std::vector<std::unique_ptr<Running>> running_;
  int resumeDepth_ = 0;
};

}  // namespace kx
