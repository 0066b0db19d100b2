#include "platform/secure_transfer.h"

#include <memory>

namespace platform {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string UrlPart(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
  std::string part(text);
  curl_free(text);
  return part;
}

std::string Lowercase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A dotted-quad IPv4 address in 127.0.0.0/8, as the URL parser leaves a
// numeric host (it writes other numeric forms such as 2130706433 this way).
bool IsLoopbackIpv4(const std::string& host) {
  int parts = 0;
  std::size_t i = 0;
  while (i <= host.size()) {
    std::size_t end = host.find('.', i);
    if (end == std::string::npos) end = host.size();
    const std::string part = host.substr(i, end - i);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
    ++parts;
    i = end + 1;
  }
  return parts == 4;
}

bool IsLoopbackHost(const std::string& host) { return host == "[::1]" || IsLoopbackIpv4(host); }

// The one scheme `url` may use, or empty (with `refusal` set) when none.
std::string AllowedScheme(const std::string& url, std::string& refusal) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    refusal = "the address is not a valid http or https URL";
    return {};
  }
  const std::string scheme = Lowercase(UrlPart(parsed.get(), CURLUPART_SCHEME));
  if (scheme == "https") return scheme;
  if (scheme == "http") {
    if (IsLoopbackHost(UrlPart(parsed.get(), CURLUPART_HOST))) return scheme;
    refusal = "the address is plain http to another computer (only https is used there)";
    return {};
  }
  refusal = "the address is neither http nor https";
  return {};
}

}  // namespace

std::string TransferAddressRefusal(const std::string& url) {
  std::string refusal;
  AllowedScheme(url, refusal);
  return refusal;
}

bool SetSecureTransfer(CURL* handle, const std::string& url, const std::string& extra_ca_file,
                       std::string& refusal) {
  const std::string scheme = AllowedScheme(url, refusal);
  if (scheme.empty()) return false;
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // The address's own scheme and nothing else, also if it is redirected.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, scheme.c_str());
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // An empty proxy is no proxy: http_proxy, https_proxy and all_proxy in the
  // environment are ignored.
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // OpenSSL checks the chain against the Windows root store (elsewhere the
  // library's own roots); Wine fills that store from the host's roots.
  curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  if (!extra_ca_file.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, extra_ca_file.c_str());
  return true;
}

}  // namespace platform
