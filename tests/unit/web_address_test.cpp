#include "config/web_address.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

struct AddressCase {
  const wchar_t* address;
  bool https;
  bool loopback_http;
};

// What each predicate says of an address; a notice page may be at either
// kind, and may move on to about:blank besides.
const AddressCase kCases[] = {
    // https anywhere, any case of the scheme, with port, query and fragment.
    {L"https://notice.marrowkick.example/banner.aspx", true, false},
    {L"HTTPS://Notice.Marrowkick.Example/news.aspx?from=266666#top", true, false},
    {L"https://notice.marrowkick.example:8443", true, false},
    {L"https://203.0.113.7/page", true, false},
    {L"https://[2001:db8::1]:443/", true, false},
    {L"https://127.0.0.1/page", true, false},
    // http only on this computer.
    {L"http://127.0.0.1:8080/banner.aspx", false, true},
    {L"http://127.1.2.3/", false, true},
    {L"http://LOCALHOST:80/news.aspx", false, true},
    {L"http://[::1]:5000/", false, true},
    {L"http://notice.marrowkick.example/banner.aspx", false, false},
    {L"http://203.0.113.7/", false, false},
    {L"http://127.0.0.1.attacker.example/", false, false},
    {L"http://localhost.attacker.example/", false, false},
    {L"http://127.0.0.256/", false, false},
    {L"http://127.0.0/", false, false},
    {L"http://0x7f000001/", false, false},
    // Another program's reach from the server list.
    {L"file:///C:/windows/win.ini", false, false},
    {L"FILE://attacker/share/page.html", false, false},
    {L"\\\\attacker\\share\\page.html", false, false},
    {L"//attacker/share/page.html", false, false},
    {L"javascript:alert(document.cookie)", false, false},
    {L"vbscript:msgbox(1)", false, false},
    {L"res://ieframe.dll/navcancl.htm", false, false},
    {L"mk:@MSITStore:C:\\x.chm::/a.htm", false, false},
    {L"about:blank", false, false},
    {L"", false, false},
    // What a browser reads otherwise than it is written.
    {L"https://good.example@attacker.example/", false, false},
    {L"http://127.0.0.1@attacker.example/", false, false},
    {L"https:\\\\attacker\\share", false, false},
    {L"https://attacker\\@good.example/", false, false},
    {L"https://good.example/\\\\attacker\\share", false, false},
    {L" https://notice.marrowkick.example/", false, false},
    {L"\nhttps://notice.marrowkick.example/\n", false, false},
    {L"java\tscript:alert(1)", false, false},
    {L"https://notice.marrowkick.example/a b", false, false},
    // Malformed hosts and ports.
    {L"https://", false, false},
    {L"https:///path", false, false},
    {L"https://:443/", false, false},
    {L"https://host:/", false, false},
    {L"https://host:0/", false, false},
    {L"https://host:65536/", false, false},
    {L"https://host:44x/", false, false},
    {L"https://-host.example/", false, false},
    {L"https://host..example/", false, false},
    {L"https://host%2eexample/", false, false},
    {L"https://h\u00f6st.example/", false, false},
    {L"https://[::1/", false, false},
    {L"https:notice.marrowkick.example/", false, false},
};

TEST(WebAddress, EachPredicateOverTheTable) {
  for (const AddressCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "address: " << std::string(c.address, c.address + std::wcslen(c.address)));
    EXPECT_EQ(c.https, IsHttpsAddress(c.address));
    EXPECT_EQ(c.loopback_http, IsLoopbackHttpAddress(c.address));
    EXPECT_EQ(c.https || c.loopback_http, IsNoticePageAddress(c.address));
    const bool blank = std::wstring_view(c.address) == L"about:blank";
    EXPECT_EQ(c.https || c.loopback_http || blank, MayPageNavigateTo(c.address));
  }
}

TEST(WebAddress, OnlyTheExactEmptyPageIsAllowedBesides) {
  EXPECT_TRUE(MayPageNavigateTo(L"about:blank"));
  EXPECT_FALSE(MayPageNavigateTo(L"about:blank#x"));
  EXPECT_FALSE(MayPageNavigateTo(L"ABOUT:BLANK?"));
  EXPECT_FALSE(MayPageNavigateTo(L"about:config"));
}

}  // namespace
