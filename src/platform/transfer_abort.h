// A request to stop a transfer that another thread runs: the window that
// asked for a login or an upload sets it when the player closes it or
// presses Cancel, and the transfer ends at once instead of at its time-out.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

class TransferAbort {
 public:
  TransferAbort() = default;
  TransferAbort(const TransferAbort&) = delete;
  TransferAbort& operator=(const TransferAbort&) = delete;

  // Any thread, any number of times.
  void Request() { requested_.store(true); }
  bool Requested() const { return requested_.load(); }

 private:
  std::atomic<bool> requested_{false};
};

// Bytes sent of the total, as the transfer reports them; called on the
// transfer's thread. The total is 0 while it is not known yet.
using TransferProgress = std::function<void(std::uint64_t sent, std::uint64_t total)>;
