// What a worker thread hands back to the window that gave it a job. The
// worker never touches the window: it leaves its outcome here and `notify`
// (which posts the window a message) tells the window, unless the window
// let go first. A window that has gone, or is closing, never hears of it.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

template <typename Outcome>
class WorkerReply {
 public:
  // `notify` runs on the worker, at most once, and never after Abandon()
  // returned; none tells nobody.
  explicit WorkerReply(std::function<void()> notify) : notify_(std::move(notify)) {}
  WorkerReply(const WorkerReply&) = delete;
  WorkerReply& operator=(const WorkerReply&) = delete;

  // The worker's part.
  void Deliver(Outcome outcome) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (abandoned_) return;
    outcome_ = std::move(outcome);
    if (notify_) notify_();
  }

  // The window's part: the outcome, once, after the notice came.
  std::optional<Outcome> Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(outcome_, std::nullopt);
  }
  // The window no longer wants the outcome.
  void Abandon() {
    const std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
    outcome_.reset();
  }
  bool Abandoned() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return abandoned_;
  }

 private:
  mutable std::mutex mutex_;
  std::function<void()> notify_;
  bool abandoned_ = false;
  std::optional<Outcome> outcome_;
};
