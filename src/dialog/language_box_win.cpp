/*
 * Fills the language box and reads the locale name used to choose its entry.
 */
#include "dialog/language_box_win.h"

#include <windows.h>

#include <string>

#include "dialog/language_table.h"

void FillLanguageBox(CComboBox& box, std::string_view localeLanguage) {
  box.AddString(kLauncherLanguages[0].name);
  box.SetCurSel(0);
  const int entry = LanguageEntryForLocale(localeLanguage);
  if (entry < box.GetCount()) box.SetCurSel(entry);
}

std::string UserLocaleLanguage() {
  char language[128] = {};
  // The buffer size includes the terminating NUL, and a return of 0 means failure.
  if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, language, sizeof language)) return {};
  return language;
}
