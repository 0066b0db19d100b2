#include "services/login_client.h"

#include <curl/curl.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <pugixml.hpp>

#include "diagnostics/launcher_log.h"
#include "platform/secure_transfer.h"
#include "platform/text_encoding.h"
#include "platform/transfer_libraries.h"
#include "platform/abortable_transfer.h"
#include "services/wiping_transfer_memory.h"

namespace {

struct EasyHandleCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleCleanup>;

// What application/x-www-form-urlencoded carries as it is; every other byte
// becomes %XX.
bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::size_t FormEncodedSize(std::string_view value) {
  std::size_t size = 0;
  for (char c : value) size += Unreserved(static_cast<unsigned char>(c)) ? 1 : 3;
  return size;
}

char* FormEncodeInto(std::string_view value, char* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(byte)) {
      *out++ = c;
    } else {
      *out++ = '%';
      *out++ = kHex[byte >> 4];
      *out++ = kHex[byte & 0x0F];
    }
  }
  return out;
}

char* CopyInto(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// One entry at level 1 naming why the transfer failed. It carries the
// library's own description only: never the body, never the password.
void LogTransferFailure(CURLcode code, const char* detail) {
  std::wstring text = L"Login request failed: ";
  text += platform::Utf8ToWide(curl_easy_strerror(code));
  if (detail && *detail) {
    std::string_view details(detail);
    while (!details.empty() && (details.back() == '\n' || details.back() == '\r')) details.remove_suffix(1);
    text += L" (" + platform::Utf8ToWide(details) + L")";
  }
  LogEntry(kLogError, text.c_str());
}

void LogRequestFailure(const wchar_t* why) {
  std::wstring text = L"Login request failed: ";
  text += why;
  LogEntry(kLogError, text.c_str());
}

long Milliseconds(std::chrono::milliseconds duration) {
  if (duration.count() <= 0) return 0;
  if (duration.count() > LONG_MAX) return LONG_MAX;
  return static_cast<long>(duration.count());
}

// XPath number to int: truncation toward zero; not-a-number and values
// beyond the 32-bit range give kLoginCodeUnreadable.
int CodeFromNumber(double number) {
  if (!(number > -2147483649.0 && number < 2147483648.0)) return kLoginCodeUnreadable;
  return static_cast<int>(std::trunc(number));
}

// White space, an optional sign and the decimal digits after it, as strtoull
// reads them in base 10: digits that fit in 64 bits unsigned give that value
// (the client's -LoginOTP is unsigned 64-bit, so it gets exactly the digits
// the service sent), a minus sign negates it modulo 2^64 (-5 is handed on as
// 18446744073709551611), and a value beyond 2^64-1 is no usable password: 0,
// which the launch refuses.
std::int64_t OtpFromText(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  std::uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (value > (UINT64_MAX - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  if (negative) value = 0 - value;
  // The same 64 bits, read as the signed type the login result carries.
  std::int64_t otp;
  std::memcpy(&otp, &value, sizeof otp);
  return otp;
}

// XML white space only (or nothing at all).
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

platform::SecretText LoginFormBody(std::string_view id, std::string_view password) {
  platform::SecretText body(3 + FormEncodedSize(id) + 4 + FormEncodedSize(password));
  char* out = CopyInto("id=", body.data());
  out = FormEncodeInto(id, out);
  out = CopyInto("&pw=", out);
  FormEncodeInto(password, out);
  return body;
}

std::size_t AppendReplyData(char* data, std::size_t size, std::size_t count, void* reply) {
  if (!data || !reply || size == 0 || count == 0) return 0;
  if (size > SIZE_MAX / count) return 0;
  std::size_t length = size * count;
  auto* collected = static_cast<LoginReply*>(reply);
  if (length > kMaxLoginReplyBytes - collected->body.size()) {
    collected->too_large = true;
    return 0;
  }
  try {
    collected->body.append(data, length);
  } catch (const std::exception&) {
    // No exception may unwind through the transfer library; stopping the
    // transfer makes it a failed one.
    return 0;
  }
  return length;
}

int ParseLoginReply(std::string_view reply, std::int64_t& otp) {
  // The reply is read up to its first NUL byte.
  std::size_t length = reply.find('\0');
  if (length == std::string_view::npos) length = reply.size();

  try {
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(reply.data(), length, pugi::parse_default, pugi::encoding_utf8);
    // An empty or blank reply is an empty document, not a parse failure:
    // its error code is simply absent. A reply with other content but no
    // element (a plain-text error page) does not parse as XML.
    if (parsed.status == pugi::status_no_document_element) {
      if (!IsBlank(reply.substr(0, length))) return kLoginReplyNotXml;
    } else if (parsed.status != pugi::status_ok) {
      return kLoginReplyNotXml;
    }

    int code = CodeFromNumber(pugi::xpath_query("/errorcode").evaluate_number(document));
    if (code != kLoginAccepted) return code;

    char otp_text[100];
    pugi::xpath_query("/otp").evaluate_string(otp_text, sizeof otp_text, document);
    otp = OtpFromText(otp_text);
    return kLoginAccepted;
  } catch (const std::exception&) {
    // Out of memory while reading a hostile reply.
    return kLoginReplyNotXml;
  }
}

int RequestLogin(const std::string& login_url, const std::string& id, std::string_view password,
                 std::int64_t& otp) {
  return RequestLogin(login_url, id, password, otp, LoginTransferOptions{});
}

int RequestLogin(const std::string& login_url, const std::string& id, std::string_view password,
                 std::int64_t& otp, const LoginTransferOptions& options) {
  // The body outlives the handle (declared before it, so destroyed after
  // it): the library sends it from where it lies instead of copying it.
  const platform::SecretText body = LoginFormBody(id, password);
  if (!platform::TransferLibrariesLoad()) {
    LogRequestFailure(L"the network libraries could not be loaded");
    return kLoginTransferFailed;
  }
  // Before the first handle: the library sets itself up with the allocator.
  UseWipingTransferMemory();
  EasyHandle handle(curl_easy_init());
  if (!handle) {
    LogRequestFailure(L"the transfer library could not start");
    return kLoginTransferFailed;
  }
  CURL* curl = handle.get();

  // Https, or plain http to this computer only; verified in the process;
  // no proxy from the environment.
  std::string refusal;
  if (!platform::SetSecureTransfer(curl, login_url, options.trusted_ca_file, refusal)) {
    LogRequestFailure(platform::Utf8ToWide(refusal).c_str());
    return kLoginTransferFailed;
  }

  LoginReply reply;
  char error_text[CURL_ERROR_SIZE] = {};
  // CURLOPT_POSTFIELDS, never CURLOPT_COPYPOSTFIELDS: no copy of the body.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendReplyData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  // A service that accepts the connection and never answers must not hold
  // the launcher's window for ever.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connect_timeout));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(options.transfer_timeout));
  // Time-outs by signal are not safe in a program with other threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

  CURLcode transferred = PerformAbortableTransfer(curl, options.abort, nullptr);
  handle.reset();
  if (options.abort && options.abort->Requested()) return kLoginTransferFailed;
  if (reply.too_large) {
    LogRequestFailure(L"the reply is too large (more than 64 KiB)");
    return kLoginTransferFailed;
  }
  if (transferred != CURLE_OK) {
    LogTransferFailure(transferred, error_text);
    return kLoginTransferFailed;
  }
  // The HTTP status is not examined: an error page's body is read like any
  // other reply.
  return ParseLoginReply(reply.body, otp);
}
