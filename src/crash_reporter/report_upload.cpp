#include "crash_reporter/report_upload.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/abortable_transfer.h"
#include "platform/plain_files.h"
#include "platform/secure_transfer.h"
#include "platform/text_encoding.h"
#include "platform/transfer_libraries.h"

namespace crash_reporter {
namespace {

constexpr long kConnectTimeoutSeconds = 20;
constexpr long kTransferTimeoutSeconds = 300;

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// A report's file as the transfer reads it, piece by piece: a dump is a few
// megabytes and is never held in memory whole. The report folder lies in the
// temporary folder, where another program may put a link in a file's place:
// only the plain file itself is read.
size_t ReadFilePiece(char* buffer, size_t size, size_t count, void* file) {
  const long long read = static_cast<platform::PlainFileReader*>(file)->Read(buffer, size * count);
  if (read < 0) return CURL_READFUNC_ABORT;
  return static_cast<size_t>(read);
}

int SeekFile(void* file, curl_off_t offset, int origin) {
  // The transfer only rewinds a part to its start, or to a place in it.
  if (origin != SEEK_SET || offset < 0) return CURL_SEEKFUNC_CANTSEEK;
  return static_cast<platform::PlainFileReader*>(file)->SeekFromStart(static_cast<std::uintmax_t>(offset))
             ? CURL_SEEKFUNC_OK
             : CURL_SEEKFUNC_FAIL;
}

void CloseFile(void* file) { delete static_cast<platform::PlainFileReader*>(file); }

// Adds `file` as a part read by the transfer; false when it cannot be opened
// as a plain file.
bool AddFilePart(curl_mime* form, const std::filesystem::path& file) {
  auto in = std::make_unique<platform::PlainFileReader>();
  if (!in->Open(file)) return false;
  const std::uintmax_t size = in->Size();
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, "file");
  curl_mime_filename(part, platform::WideToUtf8(file.filename().wstring()).c_str());
  curl_mime_type(part, "application/octet-stream");
  // The part owns the stream from here and closes it when the form is freed.
  return curl_mime_data_cb(part, static_cast<curl_off_t>(size), ReadFilePiece, SeekFile, CloseFile, in.release()) ==
         CURLE_OK;
}

// Letters, digits, dots and hyphens: the host setting can't smuggle a path,
// user name or another port into the address.
bool IsPlainHost(const std::wstring& host) {
  if (host.empty() || host.size() > 253) return false;
  for (wchar_t c : host) {
    bool allowed = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
                   c == L'-';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

std::string ReportUploadUrl(const std::wstring& host, unsigned short port) {
  if (!IsPlainHost(host) || port == 0) return {};
  return "https://" + platform::WideToUtf8(host) + ":" + std::to_string(port) + "/";
}

UploadResult UploadReport(const UploadRequest& request) {
  UploadResult result;
  std::string url = ReportUploadUrl(request.host, request.port);
  if (url.empty()) {
    result.error = "no support server";
    return result;
  }
  if (!platform::TransferLibrariesLoad()) {
    result.error = "the network libraries could not be loaded";
    return result;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    result.error = "the network library could not start";
    return result;
  }
  std::unique_ptr<curl_mime, MimeDeleter> form(curl_mime_init(easy.get()));
  for (const auto& [name, value] : request.fields) {
    curl_mimepart* part = curl_mime_addpart(form.get());
    curl_mime_name(part, name.c_str());
    curl_mime_data(part, value.data(), value.size());
  }
  for (const std::filesystem::path& file : request.files) AddFilePart(form.get(), file);

  std::string trusted = platform::WideToUtf8(request.trusted_certificates);
  char error_text[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  // The address is always https; verified in the process, no proxy from the
  // environment.
  std::string refusal;
  if (!platform::SetSecureTransfer(handle, url, trusted, refusal)) {
    result.error = refusal;
    return result;
  }
  curl_easy_setopt(handle, CURLOPT_MIMEPOST, form.get());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);

  CURLcode code = PerformAbortableTransfer(handle, request.abort, request.progress ? &request.progress : nullptr);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
  if (request.abort && request.abort->Requested()) {
    result.cancelled = true;
    result.error = "cancelled";
    return result;
  }
  if (code != CURLE_OK) {
    result.error = error_text[0] ? error_text : curl_easy_strerror(code);
    return result;
  }
  result.sent = result.status >= 200 && result.status < 300;
  if (!result.sent) result.error = "the server answered " + std::to_string(result.status);
  return result;
}

}  // namespace crash_reporter
