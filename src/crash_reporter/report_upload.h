// Sending a report to the support server: one HTTPS POST of the report's
// fields and files as multipart form data. The server's certificate and name
// are always checked; there is no plain-HTTP fallback, as a report holds a
// memory dump and the machine's name and addresses.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/transfer_abort.h"

namespace crash_reporter {

struct UploadRequest {
  std::wstring host;  // a host name or IPv4 address, nothing else
  unsigned short port = 0;
  // A PEM file of further certificates to trust besides the system's roots
  // (the native build's library reads it instead of its own); empty for the
  // system's alone. Only tests set it.
  std::wstring trusted_certificates;
  std::vector<std::pair<std::string, std::string>> fields;  // UTF-8 name and value
  std::vector<std::filesystem::path> files;
  // Set from another thread, it ends the upload at once (the report window's
  // Cancel, or its close). Null: only the upload's own end or time-outs.
  const TransferAbort* abort = nullptr;
  // Bytes sent of the total, on the uploading thread; may be empty.
  TransferProgress progress;
};

struct UploadResult {
  bool sent = false;  // the server took it (a 2xx answer)
  bool cancelled = false;  // the abort ended it
  long status = 0;    // the HTTP status, 0 when there was no answer
  std::string error;  // what went wrong, for the report window
};

// The address the report goes to, "https://<host>:<port>/"; empty when the
// host is not a plain host name.
std::string ReportUploadUrl(const std::wstring& host, unsigned short port);

UploadResult UploadReport(const UploadRequest& request);

}  // namespace crash_reporter
