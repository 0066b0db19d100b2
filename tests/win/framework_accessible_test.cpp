// The accessible objects the framework gives the controls it names: what a
// screen reader reads through oleacc (AccessibleObjectFromWindow, which asks
// the control with WM_GETOBJECT), which requests the framework answers, and
// the references the object holds.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "base/owners_win.h"
#include "framework/accessible_object_win.h"
#include "framework/dialog_template_win.h"
#include "framework/framework_win.h"
#include "support/template_item.h"

namespace {

using framework::ComPtr;

// The ids run on from 2101, so kUnnamedButtonId is 2106. The template and the DDX_Control calls
// must use the same ones, since an id is what ties a member to its window.
enum : int {
  kImageButtonId = 2101,
  kDisabledButtonId,
  kCheckBoxId,
  kPasswordBoxId,
  kPercentId,
  kUnnamedButtonId,
};

using win_test::RowItem;

// The window texts here matter: "Go", "Later" and "50%" are read back as names of controls that
// are named with nullptr. The check box and the password box carry no text, so their names can
// only come from SetAccessibleName.
std::vector<DWORD> NamedControlsTemplate() {
  return win_test::RowsDialogTemplate({
      RowItem(kButtonClassOrdinal, kImageButtonId, BS_OWNERDRAW | WS_TABSTOP, 5, L"Go"),
      RowItem(kButtonClassOrdinal, kDisabledButtonId, BS_OWNERDRAW | WS_DISABLED, 20, L"Later"),
      RowItem(kButtonClassOrdinal, kCheckBoxId, BS_AUTOCHECKBOX | WS_TABSTOP, 35),
      RowItem(kEditClassOrdinal, kPasswordBoxId, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, 50),
      RowItem(kStaticClassOrdinal, kPercentId, SS_RIGHT, 65, L"50%"),
      RowItem(kButtonClassOrdinal, kUnnamedButtonId, BS_PUSHBUTTON, 80, L"Plain"),
  });
}

// Each member is bound to its window by id in DoDataExchange and then named in OnInitDialog. The
// base call there comes first, because a member needs its window before it can be named.
class NamedControlsDialog : public CDialog {
 public:
  CButton m_image;
  CButton m_disabled;
  CButton m_check;
  CEdit m_password;
  CStatic m_percent;
  CButton m_unnamed;  // bound, never named

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kImageButtonId, m_image);
    DDX_Control(dx, kDisabledButtonId, m_disabled);
    DDX_Control(dx, kCheckBoxId, m_check);
    DDX_Control(dx, kPasswordBoxId, m_password);
    DDX_Control(dx, kPercentId, m_percent);
    DDX_Control(dx, kUnnamedButtonId, m_unnamed);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // A null name means the window's own text serves as the name, read when asked: "50%" later
    // becomes "75%" without another call here.
    m_image.SetAccessibleName(nullptr);
    m_disabled.SetAccessibleName(nullptr);
    m_check.SetAccessibleName(L"Remember me");
    m_password.SetAccessibleName(L"Password");
    m_percent.SetAccessibleName(nullptr);
    return TRUE;
  }
};

// Child id 0 as a VT_I4 asks about the object itself and not one of its children. Such a VARIANT
// owns nothing, so it can be returned by value and needs no clearing.
VARIANT Self() {
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// A role or state of -1 means the object gave none. Since -1 has every bit set, a caller must rule
// it out before testing state bits, or any flag would seem present.
struct Reading {
  std::wstring name;
  long role = -1;
  long state = -1;
};

// Reads the three properties independently, so one that fails leaves its default and the others
// still count. The name needs S_OK exactly, because S_FALSE is a success code that means there is
// no name. The owners free the BSTR and the VARIANTs.
Reading Read(IAccessible* object) {
  Reading reading;
  UniqueBstr name;
  if (object->get_accName(Self(), name.Receive()) == S_OK && name) reading.name = name.Get();
  ScopedVariant role;
  if (SUCCEEDED(object->get_accRole(Self(), role.Receive())) && role.Get().vt == VT_I4) reading.role = role.Get().lVal;
  ScopedVariant state;
  if (SUCCEEDED(object->get_accState(Self(), state.Receive())) && state.Get().vt == VT_I4) {
    reading.state = state.Get().lVal;
  }
  return reading;
}

// As a screen reader asks: through the control's WM_GETOBJECT.
Reading ReadThroughOleacc(HWND control) {
  ComPtr<IAccessible> object;
  if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()))) ||
      !object) {
    // An unanswered request gives an empty name and -1 twice, which the expectations report,
    // instead of a call through a null pointer.
    return {};
  }
  return Read(object.Get());
}

// Release returns the count left after undoing the AddRef, which is the count before the call:
// with one holder it goes to 2 and back, and 1 is returned.
ULONG ReferencesOf(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// Members are destroyed in reverse order, so the dialog goes first, then its template, and the COM
// apartment last. Moving m_com below the dialog would end COM while the dialog's objects may still
// need it.
class FrameworkAccessible : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.Initialised());
    ASSERT_TRUE(m_dialog.CreateIndirect(framework::AsDialogTemplate(m_template)));
  }
  HWND Control(int id) const { return m_dialog.GetDlgItemHandle(id); }

  ComApartment m_com;
  std::vector<DWORD> m_template = NamedControlsTemplate();
  NamedControlsDialog m_dialog;
};

TEST_F(FrameworkAccessible, NamedControlsReadWithTheirKindsRoleAndState) {
  // The box gets a text that differs from its name, so a name taken from the window text would
  // fail the comparison with "Password".
  m_dialog.m_password.SetWindowText(L"hunter2");
  // Bits in "has" must be set and bits in "lacks" must be clear; other state bits are left
  // unchecked. The disabled button, for example, must be unavailable and must not be focusable.
  struct Case {
    int id;
    const wchar_t* name;
    long role;
    long has;
    long lacks;
  } cases[] = {
      {kImageButtonId, L"Go", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_UNAVAILABLE},
      {kDisabledButtonId, L"Later", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_FOCUSABLE},
      {kCheckBoxId, L"Remember me", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_CHECKED},
      {kPasswordBoxId, L"Password", ROLE_SYSTEM_TEXT, STATE_SYSTEM_PROTECTED, STATE_SYSTEM_UNAVAILABLE},
      {kPercentId, L"50%", ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY, STATE_SYSTEM_FOCUSABLE},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.id);
    const Reading reading = ReadThroughOleacc(Control(test_case.id));
    EXPECT_EQ(test_case.name, reading.name);
    EXPECT_EQ(test_case.role, reading.role);
    // Stops here on -1, whose bits would satisfy the "has" check below.
    ASSERT_NE(-1, reading.state);
    EXPECT_EQ(test_case.has, reading.state & test_case.has);
    EXPECT_EQ(0, reading.state & test_case.lacks);
  }
}

// Every reading asks the window for its object again, and each state is both set and undone, so a
// value fixed at naming time would fail one of the two checks.
TEST_F(FrameworkAccessible, StateFollowsTheControlAsItChanges) {
  m_dialog.m_check.SetCheck(BST_CHECKED);
  EXPECT_NE(0, ReadThroughOleacc(Control(kCheckBoxId)).state & STATE_SYSTEM_CHECKED);
  m_dialog.m_check.SetCheck(BST_UNCHECKED);
  EXPECT_EQ(0, ReadThroughOleacc(Control(kCheckBoxId)).state & STATE_SYSTEM_CHECKED);

  m_dialog.m_image.EnableWindow(FALSE);
  EXPECT_NE(0, ReadThroughOleacc(Control(kImageButtonId)).state & STATE_SYSTEM_UNAVAILABLE);
  m_dialog.m_image.EnableWindow(TRUE);
  EXPECT_EQ(0, ReadThroughOleacc(Control(kImageButtonId)).state & STATE_SYSTEM_UNAVAILABLE);

  m_dialog.m_percent.SetWindowText(L"75%");
  EXPECT_EQ(L"75%", ReadThroughOleacc(Control(kPercentId)).name);
}

TEST_F(FrameworkAccessible, OnlyTheClientObjectOfANamedControlIsAnswered) {
  // The answer is a positive token that ObjectFromLresult turns into a pointer, once only. Zero
  // means the control gave no object.
  const LRESULT client = ::SendMessageW(Control(kCheckBoxId), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
  ASSERT_GT(client, 0);
  ComPtr<IAccessible> handedOver;  // takes the answer's reference, which would leak otherwise
  ASSERT_EQ(S_OK, ::ObjectFromLresult(client, __uuidof(IAccessible), 0,
                                      reinterpret_cast<void**>(handedOver.ReleaseAndGetAddressOf())));
  EXPECT_EQ(L"Remember me", Read(handedOver.Get()).name);

  EXPECT_EQ(0, ::SendMessageW(Control(kCheckBoxId), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_WINDOW)));
  EXPECT_EQ(0, ::SendMessageW(Control(kCheckBoxId), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CARET)));
  EXPECT_EQ(0, ::SendMessageW(Control(kUnnamedButtonId), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)))
      << "a control the framework does not name keeps the system's answer";
}

TEST_F(FrameworkAccessible, TheWrapperCountsOnOneObjectAndReleasesTheStandardOne) {
  HWND control = Control(kImageButtonId);
  ComPtr<IAccessible> standard;
  ASSERT_EQ(S_OK, ::CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(standard.ReleaseAndGetAddressOf())));
  // The standard object's own count is measured, not assumed to be 1; later checks compare against
  // this baseline.
  const ULONG standardAlone = ReferencesOf(standard.Get());

  // Raw pointers keep the counting explicit: one reference from creation and one from each of the
  // three QueryInterface calls below make the expected 4.
  IAccessible* wrapper = nullptr;
  ASSERT_EQ(S_OK, framework::WrapStandardAccessible(control, standard, L"Named", &wrapper));
  ASSERT_NE(nullptr, wrapper);
  EXPECT_EQ(standardAlone + 1, ReferencesOf(standard.Get())) << "the wrapper holds one reference";

  IUnknown* identity = nullptr;
  IOleWindow* window = nullptr;
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(S_OK, wrapper->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
  ASSERT_EQ(S_OK, wrapper->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)));
  ASSERT_EQ(S_OK, wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
  EXPECT_EQ(4u, ReferencesOf(wrapper)) << "every interface counts on the one object";
  IUnknown* windowIdentity = nullptr;
  // COM identity: asking any interface for IUnknown must give the same pointer, here through
  // IOleWindow.
  ASSERT_EQ(S_OK, window->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&windowIdentity)));
  EXPECT_EQ(identity, windowIdentity);
  HWND reported = nullptr;
  EXPECT_EQ(S_OK, window->GetWindow(&reported));
  EXPECT_EQ(control, reported);
  // Starts non-null so that the check below proves a refused QueryInterface clears the result.
  void* none = &none;
  EXPECT_EQ(E_NOINTERFACE, wrapper->QueryInterface(IID_IEnumVARIANT, &none));
  EXPECT_EQ(nullptr, none);

  // Calls it does not answer itself are the standard object's.
  LONG left = 0, top = 0, width = 0, height = 0;
  // These start at 1 and the wrapper's at 0, so two calls that write nothing cannot compare equal.
  LONG standardLeft = 1, standardTop = 1, standardWidth = 1, standardHeight = 1;
  EXPECT_EQ(S_OK, wrapper->accLocation(&left, &top, &width, &height, Self()));
  EXPECT_EQ(S_OK, standard->accLocation(&standardLeft, &standardTop, &standardWidth, &standardHeight, Self()));
  EXPECT_EQ(standardLeft, left);
  EXPECT_EQ(standardTop, top);
  EXPECT_EQ(standardWidth, width);
  EXPECT_EQ(standardHeight, height);
  EXPECT_GT(width, 0);
  EXPECT_EQ(L"Named", Read(wrapper).name);

  // Gives back the three queried interfaces and the second identity pointer, so the wrapper's last
  // Release must return 0 and drop its hold on the standard object.
  windowIdentity->Release();
  dispatch->Release();
  window->Release();
  identity->Release();
  EXPECT_EQ(0u, wrapper->Release());
  EXPECT_EQ(standardAlone, ReferencesOf(standard.Get())) << "the standard object goes with the wrapper";
}

TEST_F(FrameworkAccessible, AGoneWindowIsTheStandardObjectsToAnswer) {
  HWND control = Control(kCheckBoxId);
  ComPtr<IAccessible> object;
  // The object is made while the window exists and is held past its destruction, as a client may
  // do.
  ASSERT_EQ(S_OK, framework::CreateControlAccessible(control, L"Remember me", object.ReleaseAndGetAddressOf()));
  m_dialog.DestroyWindow();
  ASSERT_FALSE(::IsWindow(control));
  UniqueBstr name;
  EXPECT_NE(S_OK, object->get_accName(Self(), name.Receive())) << "no name of its own for a window that is gone";
}

}  // namespace
