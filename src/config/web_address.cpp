#include "config/web_address.h"

#include <cstddef>

namespace {

enum class Scheme { kOther, kHttp, kHttps };

struct WebAddress {
  Scheme scheme = Scheme::kOther;
  std::wstring_view host;  // as written, brackets of an IPv6 literal included
};

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHexDigit(wchar_t c) { return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

bool EqualsIgnoringCase(std::wstring_view text, std::wstring_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// Blanks, control characters and backslashes, which browsers drop or turn
// into something else before they read the address.
bool HasCharacterBrowsersRewrite(std::wstring_view address) {
  for (wchar_t c : address) {
    if (c <= L' ' || c == 0x7F || c == L'\\') return true;
  }
  return false;
}

// Dot-separated labels of letters, digits and hyphens, none empty, none
// starting or ending with a hyphen.
bool IsDnsName(std::wstring_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t label_start = 0;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == L'.') {
      const std::size_t length = i - label_start;
      if (length == 0 || length > 63) return false;
      if (host[label_start] == L'-' || host[i - 1] == L'-') return false;
      label_start = i + 1;
    } else if (!IsAsciiLetter(host[i]) && !IsDigit(host[i]) && host[i] != L'-') {
      return false;
    }
  }
  return true;
}

bool IsIpv6Literal(std::wstring_view host) {
  if (host.size() < 4 || host.front() != L'[' || host.back() != L']') return false;
  for (wchar_t c : host.substr(1, host.size() - 2)) {
    if (!IsHexDigit(c) && c != L':' && c != L'.') return false;
  }
  return true;
}

bool IsPort(std::wstring_view port) {
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (wchar_t c : port) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - L'0');
  }
  return value >= 1 && value <= 65535;
}

// The scheme and host of an absolute http or https address; kOther for
// anything else, or when any part is malformed.
WebAddress ReadWebAddress(std::wstring_view address) {
  WebAddress result;
  if (HasCharacterBrowsersRewrite(address)) return result;
  const std::size_t colon = address.find(L':');
  if (colon == std::wstring_view::npos || address.substr(colon, 3) != L"://") return result;
  const std::wstring_view scheme_text = address.substr(0, colon);
  Scheme scheme = Scheme::kOther;
  if (EqualsIgnoringCase(scheme_text, L"https")) {
    scheme = Scheme::kHttps;
  } else if (EqualsIgnoringCase(scheme_text, L"http")) {
    scheme = Scheme::kHttp;
  } else {
    return result;
  }

  const std::wstring_view rest = address.substr(colon + 3);
  const std::wstring_view authority = rest.substr(0, rest.find_first_of(L"/?#"));
  if (authority.find(L'@') != std::wstring_view::npos) return result;
  std::wstring_view host = authority;
  // The port follows the last colon outside an IPv6 literal's brackets.
  const std::size_t bracket = authority.rfind(L']');
  const std::size_t port_colon = authority.rfind(L':');
  if (port_colon != std::wstring_view::npos && (bracket == std::wstring_view::npos || port_colon > bracket)) {
    if (!IsPort(authority.substr(port_colon + 1))) return result;
    host = authority.substr(0, port_colon);
  }
  if (!IsDnsName(host) && !IsIpv6Literal(host)) return result;
  result.scheme = scheme;
  result.host = host;
  return result;
}

// 127.x.y.z with four decimal parts of at most 255 each.
bool IsLoopbackIpv4(std::wstring_view host) {
  if (host.substr(0, 4) != L"127.") return false;
  int parts = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != L'.') {
      if (!IsDigit(host[i])) return false;
      continue;
    }
    const std::wstring_view part = host.substr(start, i - start);
    if (part.empty() || part.size() > 3) return false;
    int value = 0;
    for (wchar_t c : part) value = value * 10 + (c - L'0');
    if (value > 255) return false;
    ++parts;
    start = i + 1;
  }
  return parts == 4;
}

bool IsLoopbackHost(std::wstring_view host) {
  return EqualsIgnoringCase(host, L"localhost") || IsLoopbackIpv4(host) || host == L"[::1]";
}

}  // namespace

bool IsHttpsAddress(std::wstring_view address) { return ReadWebAddress(address).scheme == Scheme::kHttps; }

bool IsLoopbackHttpAddress(std::wstring_view address) {
  const WebAddress web = ReadWebAddress(address);
  return web.scheme == Scheme::kHttp && IsLoopbackHost(web.host);
}

bool IsNoticePageAddress(std::wstring_view address) {
  return IsHttpsAddress(address) || IsLoopbackHttpAddress(address);
}

bool MayPageNavigateTo(std::wstring_view address) {
  return IsNoticePageAddress(address) || address == L"about:blank";
}
