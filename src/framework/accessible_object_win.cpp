/*
 * Answers a control's WM_GETOBJECT with an object that adds its own name, role and state to the
 * system's standard one. A request passes from AnswerAccessibleObjectRequest through
 * CreateControlAccessible, which fetches the standard object, to WrapStandardAccessible, which
 * builds the ControlAccessible around it. From then on the object lives by its reference count,
 * independently of the window. Role and state are worked out anew at each call from the live
 * window, while the name is fixed when the object is made.
 */
#include "framework/accessible_object_win.h"

#include <new>
#include <string_view>
#include <utility>

#include "base/accessible_control.h"
#include "base/owners_win.h"
#include "framework/com_object_win.h"

// get_accRole hands the role from AccessibleRoleOf to the client untranslated, so these constants
// must equal the system's.
static_assert(kAccessibleRoleStaticText == ROLE_SYSTEM_STATICTEXT && kAccessibleRoleText == ROLE_SYSTEM_TEXT &&
              kAccessibleRolePushButton == ROLE_SYSTEM_PUSHBUTTON &&
              kAccessibleRoleCheckButton == ROLE_SYSTEM_CHECKBUTTON &&
              kAccessibleRoleRadioButton == ROLE_SYSTEM_RADIOBUTTON);
// State bits cross in both directions untranslated: the standard object's go into
// AccessibleStateOf and its result goes out to the client, so each bit must match.
static_assert(kAccessibleStateUnavailable == STATE_SYSTEM_UNAVAILABLE && kAccessibleStateFocused == STATE_SYSTEM_FOCUSED &&
              kAccessibleStatePressed == STATE_SYSTEM_PRESSED && kAccessibleStateChecked == STATE_SYSTEM_CHECKED &&
              kAccessibleStateMixed == STATE_SYSTEM_MIXED && kAccessibleStateReadOnly == STATE_SYSTEM_READONLY &&
              kAccessibleStateDefault == STATE_SYSTEM_DEFAULT && kAccessibleStateFocusable == STATE_SYSTEM_FOCUSABLE &&
              kAccessibleStateProtected == STATE_SYSTEM_PROTECTED);

// IAccessible's id as the header declares it (__uuidof): the x86-64
// oleacc import library gives IID_IAccessible a code stub of its own, which
// clashes with libuuid's.
namespace framework {
namespace {

// A child id of another variant type, even an empty one, does not count as the control itself and
// goes to the standard object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The window's class as its base control's (a superclass of "Button" is a
// button) and its style.
AccessibleKind KindOf(HWND window) {
  // If the class name can't be read, the length is 0 and an empty name is classified. The copy is
  // needed because wchar_t and char16_t are distinct types, though both are 16 bits wide on
  // Windows. For "Button" the length is 6 and the view covers just those six characters.
  wchar_t name[64] = {};
  const UINT length = ::RealGetWindowClassW(window, name, 64);
  char16_t className[64] = {};
  for (UINT i = 0; i < length && i < 64; ++i) className[i] = static_cast<char16_t>(name[i]);
  const auto style = static_cast<uint32_t>(::GetWindowLongW(window, GWL_STYLE));
  return AccessibleKindOf(std::u16string_view(className, length < 64 ? length : 64), style);
}

// Every forwarding method uses m_standard without a check, so it must never be null;
// WrapStandardAccessible refuses a null one before it constructs this class.
class ControlAccessible final : public ComObject<IAccessible, IOleWindow> {
 public:
  ControlAccessible(HWND control, ComPtr<IAccessible> standard, std::wstring name)
      : m_control(control), m_standard(std::move(standard)), m_name(std::move(name)) {}

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (result == nullptr) return E_POINTER;
    // Both base interfaces derive from IUnknown, so the cast has to name one of them. IUnknown is
    // always answered through IAccessible, because COM compares IUnknown pointers to tell whether
    // two interfaces belong to one object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, __uuidof(IAccessible))) {
      *result = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(iid, IID_IOleWindow)) {
      *result = static_cast<IOleWindow*>(this);
    } else {
      *result = nullptr;
      return E_NOINTERFACE;
    }
    // This reference belongs to the caller, who releases it.
    AddRef();
    return S_OK;
  }

  // IDispatch: the standard object's type information, and calls by name
  // reach this object's own methods.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return m_standard->GetTypeInfoCount(count); }
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return m_standard->GetTypeInfo(index, locale, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
  }
  // The type information is the standard object's, but DispInvoke calls through `this`. A
  // late-bound request for the name therefore reaches get_accName below; handing the call to the
  // standard object's Invoke would bypass the name, role and state given here.
  STDMETHODIMP Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* badArgument) override {
    ComPtr<ITypeInfo> info;
    const HRESULT found = m_standard->GetTypeInfo(0, locale, info.ReleaseAndGetAddressOf());
    // A call that succeeds but yields no type information is reported as E_NOTIMPL, so that
    // DispInvoke never gets a null pointer.
    if (FAILED(found) || !info) return FAILED(found) ? found : E_NOTIMPL;
    return ::DispInvoke(static_cast<IAccessible*>(this), info.Get(), member, flags, params, result, exception,
                        badArgument);
  }

  // IAccessible: the control's own name, role and state.
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child) || m_name.empty() || !::IsWindow(m_control)) return m_standard->get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    *name = ::SysAllocStringLen(m_name.data(), static_cast<UINT>(m_name.size()));
    // The string is a fresh allocation that the caller frees, as COM requires for a returned BSTR.
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
    // Zero means that there is no role to give here: a child element, a window that is gone, or a
    // kind for which AccessibleRoleOf returns 0. All of these go to the standard object.
    const int32_t own = IsSelf(child) && ::IsWindow(m_control) ? AccessibleRoleOf(KindOf(m_control)) : 0;
    if (own == 0) return m_standard->get_accRole(child, role);
    if (role == nullptr) return E_POINTER;
    ::VariantInit(role);
    role->vt = VT_I4;
    role->lVal = own;
    return S_OK;
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
    if (!IsSelf(child) || !::IsWindow(m_control)) return m_standard->get_accState(child, state);
    if (state == nullptr) return E_POINTER;
    AccessibleControlFacts facts;
    facts.kind = KindOf(m_control);
    // A kind without special treatment gets the standard object's answer unchanged, before any
    // message is sent to the control.
    if (facts.kind == AccessibleKind::kStandard) return m_standard->get_accState(child, state);
    ScopedVariant standard;
    // A failed call or another variant type is not an error here: standard_state keeps its initial
    // value and the state is built from the remaining facts.
    if (SUCCEEDED(m_standard->get_accState(child, standard.Receive())) && standard.Get().vt == VT_I4) {
      facts.standard_state = static_cast<uint32_t>(standard.Get().lVal);
    }
    facts.style = static_cast<uint32_t>(::GetWindowLongW(m_control, GWL_STYLE));
    // The BM_ messages are defined for button controls, so they are sent only once the kind is
    // known to be a button.
    if (facts.kind == AccessibleKind::kCheckButton || facts.kind == AccessibleKind::kRadioButton) {
      facts.check_state = static_cast<int>(::SendMessageW(m_control, BM_GETCHECK, 0, 0));
    } else if (facts.kind == AccessibleKind::kPushButton) {
      // BM_GETSTATE returns several flags at once, so the pushed bit is masked out. A button that
      // is pushed and focused gives 0x4 | 0x8 = 0xC, which counts as pushed; 0x8 alone does not.
      facts.pushed = (::SendMessageW(m_control, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }
    ::VariantInit(state);
    state->vt = VT_I4;
    state->lVal = static_cast<LONG>(AccessibleStateOf(facts));
    return S_OK;
  }

  // IAccessible: the rest as the standard object answers.
  STDMETHODIMP get_accParent(IDispatch** parent) override { return m_standard->get_accParent(parent); }
  STDMETHODIMP get_accChildCount(LONG* count) override { return m_standard->get_accChildCount(count); }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
    return m_standard->get_accChild(child, object);
  }
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override { return m_standard->get_accValue(child, value); }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
    return m_standard->get_accDescription(child, text);
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override { return m_standard->get_accHelp(child, help); }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return m_standard->get_accHelpTopic(file, child, topic);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return m_standard->get_accKeyboardShortcut(child, shortcut);
  }
  STDMETHODIMP get_accFocus(VARIANT* focus) override { return m_standard->get_accFocus(focus); }
  STDMETHODIMP get_accSelection(VARIANT* selection) override { return m_standard->get_accSelection(selection); }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
    return m_standard->get_accDefaultAction(child, action);
  }
  STDMETHODIMP accSelect(LONG flags, VARIANT child) override { return m_standard->accSelect(flags, child); }
  STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return m_standard->accLocation(left, top, width, height, child);
  }
  STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return m_standard->accNavigate(direction, start, end);
  }
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* child) override { return m_standard->accHitTest(x, y, child); }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override { return m_standard->accDoDefaultAction(child); }
  // This does not alter m_name: while the window exists, a non-empty m_name is still what
  // get_accName returns.
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override { return m_standard->put_accName(child, name); }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override { return m_standard->put_accValue(child, value); }

  // IOleWindow: the control, for WindowFromAccessibleObject.
  STDMETHODIMP GetWindow(HWND* window) override {
    // The handle is returned without asking whether the window still exists.
    if (window == nullptr) return E_POINTER;
    *window = m_control;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  // Private, so that the object can't be made on the stack or deleted from outside; the last
  // Release deletes it.
  ~ControlAccessible() override = default;

  // None of these members changes after construction. The handle is not owned, and each method
  // that reads from the window checks IsWindow first.
  const HWND m_control;
  const ComPtr<IAccessible> m_standard;
  const std::wstring m_name;
};

}  // namespace

HRESULT WrapStandardAccessible(HWND control, ComPtr<IAccessible> standard, const std::wstring& name,
                               IAccessible** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Checked here because the wrapper itself never tests the pointer.
  if (!standard) return E_INVALIDARG;
  // Copying the name can run out of memory as well as the object itself. The new object already
  // holds one reference, which becomes the caller's, so no AddRef follows.
  try {
    *object = new ControlAccessible(control, std::move(standard), name);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CreateControlAccessible(HWND control, const std::wstring& name, IAccessible** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  ComPtr<IAccessible> standard;
  const HRESULT created = ::CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                      reinterpret_cast<void**>(standard.ReleaseAndGetAddressOf()));
  // On failure `*object` stays null, as set above.
  if (FAILED(created)) return created;
  return WrapStandardAccessible(control, std::move(standard), name, object);
}

// `result` is written only when true is returned. OBJID_CLIENT is -4, so an lParam of
// 0x00000000FFFFFFFC and one of 0xFFFFFFFFFFFFFFFC both shrink to 0xFFFFFFFC and match.
bool AnswerAccessibleObjectRequest(HWND control, WPARAM wParam, LPARAM lParam, const std::wstring& name,
                                   LRESULT* result) {
  // The object id is a 32-bit value, sign-extended or not in a 64-bit lParam.
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return false;
  ComPtr<IAccessible> object;
  if (FAILED(CreateControlAccessible(control, name, object.ReleaseAndGetAddressOf()))) return false;
  // The answer holds a reference of its own; ours goes with `object`.
  const LRESULT answer = ::LresultFromObject(__uuidof(IAccessible), wParam, object.Get());
  // LresultFromObject reports failure as an HRESULT inside the LRESULT. The cast keeps the low 32
  // bits, so E_FAIL, 0x80004005, is seen as negative and the default procedure takes over.
  if (FAILED(static_cast<HRESULT>(answer))) return false;
  *result = answer;
  return true;
}

}  // namespace framework
