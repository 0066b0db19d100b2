// The launcher dialog's language box: it lists English only, selected.
#pragma once

#include <string>
#include <string_view>

#include "framework/controls_win.h"

// Adds "English" and selects it, then requests the entry the user's locale
// names (its ISO 639 language name, empty when unknown) only where the box
// holds that entry: a Korean-locale user's request for entry 1 would clear
// the selection, so English stays selected for every locale.
void FillLanguageBox(CComboBox& box, std::string_view localeLanguage);

// The user's default locale's ISO 639 language name; empty when the query
// fails.
std::string UserLocaleLanguage();
