// Reads the controls of a dialog back as a screen reader does: through the
// accessible object the system gives each control (AccessibleObjectFromWindow),
// its name, role and state. One line per child window, in the dialog's order:
//   accessible id=<id> role=<role> role_text="<text>" state=<hex> name="<name>"
// A control without a name prints name="" and one without an object
// "accessible id=<id> none".
//   accessible_reader <dialog hwnd>
#include <windows.h>
#include <oleacc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text_encoding.h"

namespace {

std::string Quoted(const std::wstring& text) {
  std::string out;
  for (char c : platform::WideToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return "\"" + out + "\"";
}

// The object's own element, not one of its children.
VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

long IntegerOf(const VARIANT& value) { return value.vt == VT_I4 ? value.lVal : -1; }

void PrintControl(HWND control) {
  const int id = GetDlgCtrlID(control);
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr) {
    std::printf("accessible id=%d none\n", id);
    return;
  }
  std::wstring name;
  BSTR name_text = nullptr;
  if (accessible->get_accName(Self(), &name_text) == S_OK && name_text != nullptr) name = name_text;
  SysFreeString(name_text);

  VARIANT role;
  VariantInit(&role);
  accessible->get_accRole(Self(), &role);
  VARIANT state;
  VariantInit(&state);
  accessible->get_accState(Self(), &state);
  wchar_t role_text[128] = {};
  if (IntegerOf(role) >= 0) GetRoleTextW(static_cast<DWORD>(IntegerOf(role)), role_text, 128);

  std::printf("accessible id=%d role=%ld role_text=%s state=%lx name=%s\n", id, IntegerOf(role),
              Quoted(role_text).c_str(), static_cast<unsigned long>(IntegerOf(state)), Quoted(name).c_str());
  VariantClear(&role);
  VariantClear(&state);
  accessible->Release();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND dialog = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[1], nullptr, 16)));
  if (!IsWindow(dialog)) return 2;
  if (FAILED(CoInitialize(nullptr))) return 1;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    PrintControl(child);
  }
  std::fflush(stdout);
  CoUninitialize();
  return 0;
}
