#pragma once
// Delayed sequences as C++20 coroutines:
//
//   kx::Coroutine StageManager::DelayRefreshHud() {
//     co_await kx::WaitForSeconds(1.4f);
//     ...
//   }
//   StartCoroutine(DelayRefreshHud());
//
// A sequence belongs to the component that started it and ends with it. Waits use the game
// clock; a wait never ends in the frame in which it began.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace kx {

class SequenceScheduler;

class Coroutine {
 public:
  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    double wakeTime = 0;          // resume once the game clock reaches this
    std::uint64_t wakeFrame = 0;  // ... and not before this frame

    Coroutine get_return_object() {
      return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };

  Coroutine() = default;
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Coroutine() {
    if (h_) h_.destroy();
  }

  bool done() const { return !h_ || h_.done(); }
  std::coroutine_handle<promise_type> handle() const { return h_; }

 private:
  explicit Coroutine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

/// Waits `seconds` of game time (at least until the next frame).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits until the sequence phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace kx
