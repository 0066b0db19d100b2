#include "platform/abortable_transfer.h"

#include <memory>

namespace {

// How long one wait on the sockets lasts at most: the longest the transfer
// goes without looking at the abort request.
constexpr int kLookIntervalMs = 100;

struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

struct ProgressTarget {
  const TransferAbort* abort;
  const TransferProgress* progress;
};

int OnProgress(void* target, curl_off_t, curl_off_t, curl_off_t upload_total, curl_off_t uploaded) {
  const auto* watched = static_cast<const ProgressTarget*>(target);
  if (watched->abort && watched->abort->Requested()) return 1;  // ends the transfer
  if (watched->progress && *watched->progress) {
    (*watched->progress)(uploaded > 0 ? static_cast<std::uint64_t>(uploaded) : 0,
                         upload_total > 0 ? static_cast<std::uint64_t>(upload_total) : 0);
  }
  return 0;
}

}  // namespace

CURLcode PerformAbortableTransfer(CURL* handle, const TransferAbort* abort, const TransferProgress* progress) {
  ProgressTarget target{abort, progress};
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &target);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

  std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) return CURLE_OUT_OF_MEMORY;

  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (running > 0) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) break;
    // The transfer may wait without calling its progress function for a
    // while: the request is also looked at here.
    if (abort && abort->Requested()) break;
    if (curl_multi_poll(multi.get(), nullptr, 0, kLookIntervalMs, nullptr) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      running = 0;
      break;
    }
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == handle) result = message->data.result;
  }
  curl_multi_remove_handle(multi.get(), handle);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, nullptr);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
  return result;
}
