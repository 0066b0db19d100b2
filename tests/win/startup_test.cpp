/*
 * Checks how the patch bridge binds to a library and how the launcher adds itself and the client
 * to the firewall list. The bridge tests bind a library beside the test executable, then one that
 * does not exist, and look at which entries stay null. The firewall tests first use the system's
 * own objects, then RecordingApplication, which a class object registered in this process supplies
 * instead. Each recording object writes to its own row of g_entries, so the rows can be compared
 * after COM has been closed.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <netfw.h>
#include <oleauto.h>

#include <filesystem>
#include <string>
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

// A firewall entry as the registration filled it in.
struct RecordedEntry {
  std::wstring path;
  std::wstring name;
};
std::vector<RecordedEntry> g_entries;

// Stands in for the system's NetFwAuthorizedApplication inside this process
// (a registered class object comes before the system's), recording what the
// registration sets on each entry it makes.
class RecordingApplication final : public framework::ComObject<INetFwAuthorizedApplication> {
 public:
  // The index is taken before the row is added: with one row present it is 1, and the new row
  // lands there. Entry() looks the row up anew each time because a growing vector moves its rows.
  RecordingApplication() : m_index(g_entries.size()) { g_entries.emplace_back(); }
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, __uuidof(INetFwAuthorizedApplication))) {
      *result = static_cast<INetFwAuthorizedApplication*>(this);
      // This reference is the caller's. The factory drops its own right after QueryInterface, so
      // without it the object would be gone before the caller used it.
      AddRef();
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
  STDMETHODIMP get_Name(BSTR* name) override { return Copy(Entry().name, name); }
  STDMETHODIMP put_Name(BSTR name) override {
    // A null BSTR stands for an empty string, but std::wstring cannot be assigned from a null
    // pointer.
    Entry().name = name ? name : L"";
    return S_OK;
  }
  STDMETHODIMP get_ProcessImageFileName(BSTR* path) override { return Copy(Entry().path, path); }
  STDMETHODIMP put_ProcessImageFileName(BSTR path) override {
    Entry().path = path ? path : L"";
    return S_OK;
  }
  STDMETHODIMP get_IpVersion(NET_FW_IP_VERSION* version) override {
    *version = NET_FW_IP_VERSION_ANY;
    return S_OK;
  }
  STDMETHODIMP put_IpVersion(NET_FW_IP_VERSION) override { return E_NOTIMPL; }
  STDMETHODIMP get_Scope(NET_FW_SCOPE* scope) override {
    *scope = NET_FW_SCOPE_ALL;
    return S_OK;
  }
  STDMETHODIMP put_Scope(NET_FW_SCOPE) override { return E_NOTIMPL; }
  STDMETHODIMP get_RemoteAddresses(BSTR* addresses) override { return Copy(L"*", addresses); }
  STDMETHODIMP put_RemoteAddresses(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_Enabled(VARIANT_BOOL* enabled) override {
    *enabled = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHODIMP put_Enabled(VARIANT_BOOL) override { return E_NOTIMPL; }

 private:
  // The caller owns the returned BSTR. Empty text still gives a non-null BSTR, so null here means
  // that memory ran out.
  static HRESULT Copy(const std::wstring& text, BSTR* result) {
    *result = ::SysAllocString(text.c_str());
    return *result ? S_OK : E_OUTOFMEMORY;
  }
  RecordedEntry& Entry() { return g_entries[m_index]; }
  size_t m_index;  // this entry's place in g_entries
};


TEST(Firewall, RegistersTheLauncherAndTheClientUnderTheirNamesAndFullPaths) {
  {
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(apartment.Initialised());
    // COM keeps a pointer to this local object, so the registration is revoked before the block
    // ends; the factory then goes before the apartment, which was declared first.
    win_test::TestClassFactory<RecordingApplication> factory;
    DWORD registration = 0;
    ASSERT_EQ(::CoRegisterClassObject(__uuidof(NetFwAuthorizedApplication), &factory, CLSCTX_INPROC_SERVER,
                                      REGCLS_MULTIPLEUSE, &registration),
              S_OK);
    g_entries.clear();
    EXPECT_TRUE(RegisterFirewallExceptions());
    ::CoRevokeClassObject(registration);
  }

  wchar_t executable[MAX_PATH] = {};
  ASSERT_NE(::GetModuleFileNameW(nullptr, executable, MAX_PATH), 0u);
  // The client beside the executable, every separator a '/'.
  std::wstring client(executable);
  // Keeps the last separator: C:\a\test.exe becomes C:\a\, then C:/a/, then C:/a/zuclient.exe.
  client.resize(client.find_last_of(L"\\/") + 1);
  for (wchar_t& c : client) {
    if (c == L'\\') c = L'/';
  }
  client += L"zuclient.exe";

  ASSERT_EQ(g_entries.size(), 2u) << "one entry for each program";
  EXPECT_EQ(g_entries[0].name, L"Marrowkick Launcher");
  EXPECT_EQ(g_entries[0].path, executable) << "the launcher's own full path, as the system reports it";
  EXPECT_EQ(g_entries[1].name, L"Marrowkick");
  EXPECT_EQ(g_entries[1].path, client);
  EXPECT_EQ(g_entries[1].path.find(L'\\'), std::wstring::npos);
}

}  // namespace
