// Runs one prepared transfer handle to its end, the way curl_easy_perform
// does, but stoppable from another thread: the transfer's progress function
// ends it (CURLE_ABORTED_BY_CALLBACK) once the abort is requested, and the
// wait between two looks at the sockets is short, so a transfer that waits
// on a silent server notices the request within a tenth of a second.
#pragma once

#include <curl/curl.h>

#include "platform/transfer_abort.h"

// `abort` may be null (nothing stops the transfer but its own end and
// time-outs), and so may `progress`. The handle's progress options are
// the function's own while it runs.
CURLcode PerformAbortableTransfer(CURL* handle, const TransferAbort* abort, const TransferProgress* progress);
