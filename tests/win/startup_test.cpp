#include <windows.h>

#include <gtest/gtest.h>

#include <netfw.h>
#include <oleauto.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/owners_win.h"
#include "app/firewall_win.h"
#include "framework/com_object_win.h"
#include "platform/process_paths.h"
#include "services/patch_bridge.h"
#include "support/class_factory.h"

namespace {

TEST(PatchBridgeUnderWine, BindsTheExportsThatExistAndCallsThem) {
  std::filesystem::path library = platform::ExecutablePath().parent_path() / WIN_TEST_BRIDGE_NAME;
  PatchBridge bridge;
  ASSERT_TRUE(BindPatchBridgeFrom(library, bridge));
  EXPECT_NE(bridge.GetCurrentPatchPercentage, nullptr);
  EXPECT_NE(bridge.GetPatchStateMessage, nullptr);
  EXPECT_NE(bridge.GetValue, nullptr);
  // An export the library lacks does not fail the bind; its entry stays null, so a caller has to
  // test an entry before calling through it.
  EXPECT_EQ(bridge.GetPatchIsDone, nullptr);
  EXPECT_EQ(bridge.SetLauncherWindowHandle, nullptr);
  EXPECT_EQ(bridge.GetCurrentPatchPercentage(), 64);
  // The answer is 201 characters, 200 of 'x' and then the key, so a value cut short or a key that
  // did not arrive would show.
  EXPECT_EQ(bridge.GetValue("0"), std::string(200, 'x') + "0");
}

TEST(PatchBridgeUnderWine, MissingLibraryLeavesEveryEntryNull) {
  PatchBridge bridge;
  EXPECT_FALSE(BindPatchBridgeFrom(platform::ExecutablePath().parent_path() / L"no-such-bridge.dll", bridge));
  EXPECT_EQ(bridge.module, nullptr);
  EXPECT_EQ(bridge.GetValue, nullptr);
}

TEST(Firewall, MissingArgumentsAreRefused) {
  EXPECT_EQ(AddFirewallApplication(nullptr, L"Marrowkick"), E_INVALIDARG);
  EXPECT_EQ(AddFirewallApplication(L"C:/Games/Bin/zuclient.exe", nullptr), E_INVALIDARG);
}

TEST(Firewall, RegistrationRunsThroughTheFirewallInterfaces) {
  // Wine's firewall objects accept the calls without enforcing anything; the
  // whole chain of interfaces must still succeed.
  EXPECT_EQ(AddFirewallApplication(L"C:/Games/Bin/zuclient.exe", L"Marrowkick"), S_OK);
  EXPECT_TRUE(RegisterFirewallExceptions());
}

// NET_FW_IP_PROTOCOL_ANY, which mingw-w64's netfw.h does not name: a new
// rule's protocol.
constexpr long kAnyProtocol = 256;

// A firewall rule as the registration filled it in: what it left alone
// keeps the value it starts with.
struct RecordedRule {
  std::wstring name;
  std::wstring path;
  long profiles = 0;
  NET_FW_RULE_DIRECTION direction = NET_FW_RULE_DIR_MAX;
  NET_FW_ACTION action = NET_FW_ACTION_MAX;
  VARIANT_BOOL enabled = VARIANT_FALSE;
  long protocol = kAnyProtocol;
};
std::vector<RecordedRule> g_rules;

// A fake of a dual interface: it answers for IUnknown, IDispatch and the
// interface itself, and its IDispatch half is never called.
template <typename Interface>
class DispatchFake : public framework::ComObject<Interface> {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, __uuidof(Interface))) {
      *result = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

// Stands in for the system's NetFwRule inside this process (a registered
// class object comes before the system's), recording what the registration
// sets: Wine's own rule takes every value and gives none back.
class RecordingRule final : public DispatchFake<INetFwRule> {
 public:
  RecordingRule() : m_index(g_rules.size()) { g_rules.emplace_back(); }
  STDMETHODIMP get_Name(BSTR* name) override { return Copy(Rule().name, name); }
  STDMETHODIMP put_Name(BSTR name) override { return Set(Rule().name, name); }
  STDMETHODIMP get_ApplicationName(BSTR* path) override { return Copy(Rule().path, path); }
  STDMETHODIMP put_ApplicationName(BSTR path) override { return Set(Rule().path, path); }
  STDMETHODIMP get_Protocol(LONG* protocol) override { return Give(Rule().protocol, protocol); }
  STDMETHODIMP put_Protocol(LONG protocol) override { return Take(Rule().protocol, protocol); }
  STDMETHODIMP get_Direction(NET_FW_RULE_DIRECTION* direction) override { return Give(Rule().direction, direction); }
  STDMETHODIMP put_Direction(NET_FW_RULE_DIRECTION direction) override { return Take(Rule().direction, direction); }
  STDMETHODIMP get_Enabled(VARIANT_BOOL* enabled) override { return Give(Rule().enabled, enabled); }
  STDMETHODIMP put_Enabled(VARIANT_BOOL enabled) override { return Take(Rule().enabled, enabled); }
  STDMETHODIMP get_Profiles(LONG* profiles) override { return Give(Rule().profiles, profiles); }
  STDMETHODIMP put_Profiles(LONG profiles) override { return Take(Rule().profiles, profiles); }
  STDMETHODIMP get_Action(NET_FW_ACTION* action) override { return Give(Rule().action, action); }
  STDMETHODIMP put_Action(NET_FW_ACTION action) override { return Take(Rule().action, action); }
  // Left alone by the registration.
  STDMETHODIMP get_Description(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Description(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_ServiceName(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_ServiceName(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_LocalPorts(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_LocalPorts(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_RemotePorts(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_RemotePorts(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_LocalAddresses(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_LocalAddresses(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_RemoteAddresses(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_RemoteAddresses(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_IcmpTypesAndCodes(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_IcmpTypesAndCodes(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_Interfaces(VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Interfaces(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP get_InterfaceTypes(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_InterfaceTypes(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_Grouping(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Grouping(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_EdgeTraversal(VARIANT_BOOL*) override { return E_NOTIMPL; }
  STDMETHODIMP put_EdgeTraversal(VARIANT_BOOL) override { return E_NOTIMPL; }

  RecordedRule& Rule() { return g_rules[m_index]; }

 private:
  static HRESULT Copy(const std::wstring& text, BSTR* result) {
    *result = ::SysAllocString(text.c_str());
    return *result ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT Set(std::wstring& field, BSTR text) {
    field = text ? text : L"";
    return S_OK;
  }
  template <typename T>
  static HRESULT Give(const T& field, T* value) {
    *value = field;
    return S_OK;
  }
  template <typename T, typename U>
  static HRESULT Take(T& field, U value) {
    field = static_cast<T>(value);
    return S_OK;
  }
  size_t m_index;  // this rule's place in g_rules
};

// The client beside this executable, every separator a '/'.
std::wstring ClientBesideTheExecutable() {
  wchar_t executable[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, executable, MAX_PATH);
  std::wstring client(executable);
  client.resize(client.find_last_of(L"\\/") + 1);
  for (wchar_t& c : client) {
    if (c == L'\\') c = L'/';
  }
  return client + L"zuclient.exe";
}

// Through Wine's own firewall policy and rules (which take a rule and
// enforce nothing, and cannot list what they hold): each program gets one
// inbound rule allowing it on every profile, domain, private and public.
TEST(Firewall, RegistersAnInboundRuleForEveryProfileUnderTheNamesAndFullPaths) {
  {
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(apartment.Initialised());
    win_test::TestClassFactory<RecordingRule> factory;
    DWORD registration = 0;
    ASSERT_EQ(::CoRegisterClassObject(__uuidof(NetFwRule), &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                      &registration),
              S_OK);
    g_rules.clear();
    EXPECT_TRUE(RegisterFirewallExceptions());
    ::CoRevokeClassObject(registration);
  }

  wchar_t executable[MAX_PATH] = {};
  ASSERT_NE(::GetModuleFileNameW(nullptr, executable, MAX_PATH), 0u);
  const std::wstring client = ClientBesideTheExecutable();

  ASSERT_EQ(g_rules.size(), 2u) << "one rule for each program";
  EXPECT_EQ(g_rules[0].name, L"Marrowkick Launcher");
  EXPECT_EQ(g_rules[0].path, executable) << "the launcher's own full path, as the system reports it";
  EXPECT_EQ(g_rules[1].name, L"Marrowkick");
  EXPECT_EQ(g_rules[1].path, client);
  EXPECT_EQ(g_rules[1].path.find(L'\\'), std::wstring::npos);
  for (const RecordedRule& rule : g_rules) {
    EXPECT_EQ(rule.profiles, NET_FW_PROFILE2_ALL) << "domain, private and public";
    EXPECT_EQ(rule.direction, NET_FW_RULE_DIR_IN);
    EXPECT_EQ(rule.action, NET_FW_ACTION_ALLOW);
    EXPECT_EQ(rule.enabled, VARIANT_TRUE);
    EXPECT_EQ(rule.protocol, kAnyProtocol) << "every protocol, as an authorized application";
  }
}

// The enumeration of a rule collection.
class RuleEnumeration final : public framework::ComObject<IEnumVARIANT> {
 public:
  explicit RuleEnumeration(std::vector<INetFwRule*> rules) : m_rules(std::move(rules)) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumVARIANT)) {
      *result = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    ULONG given = 0;
    for (; given < count && m_next < m_rules.size(); ++given, ++m_next) {
      items[given].vt = VT_DISPATCH;
      items[given].pdispVal = m_rules[m_next];
      m_rules[m_next]->AddRef();
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reset() override {
    m_next = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  std::vector<INetFwRule*> m_rules;
  size_t m_next = 0;
};

// A firewall that lists the rules it holds, as Windows's does.
class ListingRules final : public DispatchFake<INetFwRules> {
 public:
  ~ListingRules() override {
    for (INetFwRule* rule : m_rules) rule->Release();
  }
  STDMETHODIMP get_Count(LONG* count) override {
    *count = static_cast<LONG>(m_rules.size());
    return S_OK;
  }
  STDMETHODIMP Add(INetFwRule* rule) override {
    rule->AddRef();
    m_rules.push_back(rule);
    return S_OK;
  }
  STDMETHODIMP Remove(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP Item(BSTR, INetFwRule**) override { return E_NOTIMPL; }
  STDMETHODIMP get__NewEnum(IUnknown** enumeration) override {
    *enumeration = static_cast<IEnumVARIANT*>(new RuleEnumeration(m_rules));
    return S_OK;
  }

  size_t size() const { return m_rules.size(); }

 private:
  std::vector<INetFwRule*> m_rules;
};

// Every start registers again: the rule an earlier start made (found by its
// name, its program, case aside, and its direction) is brought up to date,
// here from the current profile alone to every profile; a rule of the name
// for another program, or outbound, is not the launcher's and is left.
TEST(Firewall, TheRuleOfAnEarlierStartIsBroughtUpToDateNotAddedTwice) {
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  ASSERT_TRUE(apartment.Initialised());
  win_test::TestClassFactory<RecordingRule> factory;
  DWORD registration = 0;
  ASSERT_EQ(::CoRegisterClassObject(__uuidof(NetFwRule), &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &registration),
            S_OK);
  g_rules.clear();
  g_rules.reserve(8);
  ListingRules rules;
  auto earlier = [&rules](const wchar_t* path, NET_FW_RULE_DIRECTION direction) {
    auto* rule = new RecordingRule();
    rule->Rule() = {L"Marrowkick", path, NET_FW_PROFILE2_PRIVATE, direction, NET_FW_ACTION_ALLOW, VARIANT_TRUE,
                    kAnyProtocol};
    rules.Add(rule);
    rule->Release();
  };
  earlier(L"D:/Other/Bin/zuclient.exe", NET_FW_RULE_DIR_IN);
  earlier(L"C:/Games/Bin/zuclient.exe", NET_FW_RULE_DIR_OUT);
  earlier(L"C:/Games/Bin/ZUCLIENT.EXE", NET_FW_RULE_DIR_IN);

  EXPECT_EQ(AddFirewallRule(&rules, L"C:/Games/Bin/zuclient.exe", L"Marrowkick"), S_OK);
  EXPECT_EQ(rules.size(), 3u) << "no second rule";
  // Without an earlier rule, a new one is added.
  EXPECT_EQ(AddFirewallRule(&rules, L"C:/Games/Bin/VeRadOvazezev.exe", L"Marrowkick Launcher"), S_OK);
  ::CoRevokeClassObject(registration);

  EXPECT_EQ(rules.size(), 4u);
  ASSERT_EQ(g_rules.size(), 4u);
  EXPECT_EQ(g_rules[0].profiles, NET_FW_PROFILE2_PRIVATE) << "another installation's rule is left";
  EXPECT_EQ(g_rules[1].profiles, NET_FW_PROFILE2_PRIVATE) << "an outbound rule is left";
  EXPECT_EQ(g_rules[2].profiles, NET_FW_PROFILE2_ALL);
  EXPECT_EQ(g_rules[2].path, L"C:/Games/Bin/ZUCLIENT.EXE");
  EXPECT_EQ(g_rules[3].name, L"Marrowkick Launcher");
  EXPECT_EQ(g_rules[3].profiles, NET_FW_PROFILE2_ALL);
}

}  // namespace
