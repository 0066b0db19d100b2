#include "services/client_command_line.h"

#include <boost/format.hpp>
#include <locale>

#include "config/launcher_config.h"
#include "platform/text_encoding.h"

namespace {

// Formats with the classic locale, so that numbers never carry separators.
boost::wformat Format(const wchar_t* format) { return boost::wformat(format, std::locale::classic()); }

}  // namespace

std::wstring QuoteClientArgument(std::wstring_view value) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : value) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // 2n+1 backslashes and the quote read back as n backslashes and a quote.
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      // Backslashes not in front of a quote are taken literally.
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // In front of the closing quote 2n backslashes read back as n.
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring BuildClientCommandLine(const std::optional<std::wstring>& server_group, const std::string& id,
                                    std::uint64_t otp, const std::string& language) {
  std::wstring group_piece;
  if (server_group) group_piece = (Format(L"-ServerGroup %1%") % QuoteClientArgument(*server_group)).str();
  // The OTP's digits never need escaping.
  const std::wstring login_piece =
      (Format(L"-LoginID %1% -LoginOTP \"%2%\"") % QuoteClientArgument(platform::AnsiToWide(id)) % otp).str();
  const std::wstring language_piece =
      (Format(L"-Language %1%") % QuoteClientArgument(platform::AnsiToWide(language))).str();
  return (Format(L" %1% %2% %3%") % group_piece % login_piece % language_piece).str();
}

std::wstring BuildClientCommandLine(const std::string& id, std::uint64_t otp, const std::string& language) {
  LauncherConfig config;
  std::optional<std::wstring> server_group;
  if (LoadLauncherConfig(config)) server_group = config.ServerGroup;
  return BuildClientCommandLine(server_group, id, otp, language);
}
