// Planted: two controls share a value, and a control takes the start
// button's IDOK.
#pragma once
#define IDD_SOME_DIALOG 102
#define IDS_SOME_TEXT 1016
#define IDC_EDIT_FIRST 1016
#define IDC_EDIT_SECOND 1016
#define IDC_BUTTON_OK_TWIN 1
