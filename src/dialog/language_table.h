// The languages the launcher knows, in the order of the language box, and the
// code each passes to the game client. The box itself lists only English.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct LauncherLanguage {
  const wchar_t* name;
  const wchar_t* code;
};

inline constexpr std::array<LauncherLanguage, 7> kLauncherLanguages = {{
    {L"English", L"en"},
    {L"\uD55C\uAD6D\uC5B4", L"ko"},  // Korean
    {L"Espa\u00F1ol", L"es"},
    {L"Deutsch", L"de"},
    {L"fran\u00E7ais", L"fr"},
    {L"Portugu\u00EAs", L"pt"},
    {L"T\u00FCrk\u00E7e", L"tr"},
}};

// The code of the box's selected entry; "en" when nothing is selected (the
// box keeps English selected, but a player cannot be kept from clearing it
// through another program).
std::wstring LanguageCodeFor(std::optional<int> selection);

// The entry whose selection the dialog requests for the user's default
// locale, given its ISO 639 language name (empty when the query failed):
// 1 for exactly "ko", else 0.
int LanguageEntryForLocale(std::string_view iso639Name);
