#include "app/firewall_win.h"

#include <netfw.h>
#include <oleauto.h>

#include "app/launcher_folder.h"
#include "base/owners_win.h"
#include "framework/com_ptr_win.h"
#include "platform/process_paths.h"
#include "services/game_launch.h"

namespace {

bool SameText(BSTR text, BSTR other, bool ignoreCase) {
  if (text == nullptr || other == nullptr) return false;
  return ::CompareStringOrdinal(text, static_cast<int>(::SysStringLen(text)), other,
                                static_cast<int>(::SysStringLen(other)), ignoreCase) == CSTR_EQUAL;
}

// The inbound rule of this name for this program that an earlier start made,
// or none. A firewall that cannot list its rules (Wine's) has none.
framework::ComPtr<INetFwRule> FindRule(INetFwRules* rules, BSTR path, BSTR name) {
  framework::ComPtr<IUnknown> enumeration;
  if (FAILED(rules->get__NewEnum(enumeration.ReleaseAndGetAddressOf())) || !enumeration) return {};
  framework::ComPtr<IEnumVARIANT> items;
  if (FAILED(enumeration->QueryInterface(__uuidof(IEnumVARIANT),
                                         reinterpret_cast<void**>(items.ReleaseAndGetAddressOf())))) {
    return {};
  }
  ScopedVariant item;
  ULONG fetched = 0;
  while (items->Next(1, item.Receive(), &fetched) == S_OK && fetched == 1) {
    framework::ComPtr<INetFwRule> rule;
    const VARIANT& value = item.Get();
    IUnknown* object = value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN ? value.punkVal : nullptr;
    if (object == nullptr || FAILED(object->QueryInterface(__uuidof(INetFwRule),
                                                           reinterpret_cast<void**>(rule.ReleaseAndGetAddressOf())))) {
      continue;
    }
    UniqueBstr ruleName;
    UniqueBstr rulePath;
    NET_FW_RULE_DIRECTION direction = NET_FW_RULE_DIR_OUT;
    if (FAILED(rule->get_Name(ruleName.Receive())) || FAILED(rule->get_ApplicationName(rulePath.Receive())) ||
        FAILED(rule->get_Direction(&direction))) {
      continue;
    }
    // Paths are the file system's: case does not count.
    if (direction == NET_FW_RULE_DIR_IN && SameText(ruleName.Get(), name, false) &&
        SameText(rulePath.Get(), path, true)) {
      return rule;
    }
  }
  return {};
}

// What the program may do, on every network profile (domain, private,
// public): take inbound connections, as an authorized application could.
HRESULT AllowOnEveryProfile(INetFwRule* rule) {
  HRESULT hr = rule->put_Profiles(NET_FW_PROFILE2_ALL);
  if (SUCCEEDED(hr)) hr = rule->put_Action(NET_FW_ACTION_ALLOW);
  if (SUCCEEDED(hr)) hr = rule->put_Enabled(VARIANT_TRUE);
  return hr;
}

}  // namespace

HRESULT AddFirewallRule(INetFwRules* rules, const wchar_t* program_path, const wchar_t* display_name) {
  if (!rules || !program_path || !display_name) return E_INVALIDARG;
  UniqueBstr path = MakeBstr(program_path);
  UniqueBstr name = MakeBstr(display_name);
  if (!path || !name) return E_OUTOFMEMORY;

  // Every start registers again: the rule an earlier one made is brought up
  // to date, not added a second time.
  if (framework::ComPtr<INetFwRule> existing = FindRule(rules, path.Get(), name.Get())) {
    return AllowOnEveryProfile(existing.Get());
  }

  framework::ComPtr<INetFwRule> rule;
  HRESULT hr = CoCreateInstance(__uuidof(NetFwRule), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwRule),
                                reinterpret_cast<void**>(rule.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  hr = rule->put_Name(name.Get());
  if (SUCCEEDED(hr)) hr = rule->put_ApplicationName(path.Get());
  if (SUCCEEDED(hr)) hr = rule->put_Direction(NET_FW_RULE_DIR_IN);
  if (SUCCEEDED(hr)) hr = AllowOnEveryProfile(rule.Get());
  if (FAILED(hr)) return hr;
  return rules->Add(rule.Get());
}

HRESULT AddFirewallApplication(const wchar_t* program_path, const wchar_t* display_name) {
  if (!program_path || !display_name) return E_INVALIDARG;
  ComApartment com;
  framework::ComPtr<INetFwPolicy2> policy;
  HRESULT hr = CoCreateInstance(__uuidof(NetFwPolicy2), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwPolicy2),
                                reinterpret_cast<void**>(policy.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return hr;
  framework::ComPtr<INetFwRules> rules;
  hr = policy->get_Rules(rules.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return hr;
  if (!rules) return E_FAIL;
  return AddFirewallRule(rules.Get(), program_path, display_name);
}

// Returns true on every path: both HRESULTs are dropped, so a failed launcher entry does not hold
// back the client's.
bool RegisterFirewallExceptions() {
  // The full path however long: a cut one would authorise another program.
  const std::wstring executable = platform::ExecutablePath().wstring();
  if (executable.empty()) return true;
  AddFirewallApplication(executable.c_str(), L"Marrowkick Launcher");
  std::wstring client = GameClientPathFrom(FolderOfExecutable(executable));
  AddFirewallApplication(client.c_str(), L"Marrowkick");
  return true;
}
