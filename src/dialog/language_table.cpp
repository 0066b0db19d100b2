/*
 * Maps a box selection to a language code, and a locale name to a box entry.
 */
#include "dialog/language_table.h"

std::wstring LanguageCodeFor(std::optional<int> selection) {
  // Tested before the cast, which would turn a negative selection into a huge index.
  if (!selection || *selection < 0 || *selection >= static_cast<int>(kLauncherLanguages.size())) {
    return kLauncherLanguages[0].code;
  }
  return kLauncherLanguages[static_cast<std::size_t>(*selection)].code;
}

int LanguageEntryForLocale(std::string_view iso639Name) { return iso639Name == "ko" ? 1 : 0; }
