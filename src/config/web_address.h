// Which web addresses the launcher lets its pages load. The server list and
// the pages themselves come from outside, and the launcher runs elevated: a
// file: or UNC address would read the player's files or open an SMB
// connection carrying their credentials, a javascript: one would run script
// in the page. So only https is loaded, and http only on this computer (the
// demo's and the tests' servers).
//
// An address is taken as it stands: nothing is trimmed or decoded. Refused as
// well: any blank, control character or backslash (browsers read a backslash
// as a slash), user information before the host ("https://a@b/"), a host
// that is not a plain DNS name or address, a port outside 1..65535.
#pragma once

#include <string_view>

// An absolute https address with a well-formed host.
bool IsHttpsAddress(std::wstring_view address);

// An http address whose host is this computer: "localhost", 127.x.y.z or
// [::1].
bool IsLoopbackHttpAddress(std::wstring_view address);

// Where a notice page may be: https, or http on this computer.
bool IsNoticePageAddress(std::wstring_view address);

// Where a notice page may go next: a notice page address, or the empty page
// "about:blank" that frames start with.
bool MayPageNavigateTo(std::wstring_view address);
