// The options every network transfer of the launcher carries, set in one
// place: https only (plain http to this computer's own loopback addresses
// alone, where the demo's and the tests' services listen), no redirects, no
// proxy taken from the environment, and the server's certificate and host
// name verified inside the process against the system's roots (on Windows
// the certificate store), whatever the system's own TLS would check.
#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// Empty when `url` may carry a transfer: https, or http to 127.0.0.0/8 or
// [::1]. Otherwise why not, in words for the log.
std::string TransferAddressRefusal(const std::string& url);

// Sets `url` and the options above on `handle`; `extra_ca_file` is a PEM file
// of further authorities to trust (the tests' own; the launcher passes none).
// Returns false and says why in `refusal` when the address is refused: the
// handle then has no address and its transfer fails at once.
bool SetSecureTransfer(CURL* handle, const std::string& url, const std::string& extra_ca_file,
                       std::string& refusal);

}  // namespace platform
