// Control wrappers, reflected owner-draw and colour messages, and the GDI
// objects that release what they own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/owners_win.h"
#include "framework/dialog_template_win.h"
#include "framework/framework_win.h"
#include "support/template_item.h"

namespace {

// Each control needs its own id, since the tests and DoDataExchange find the child windows by it.
// kPlainStaticId is left out of DoDataExchange, so that control has no wrapper object and shows
// what an unbound child gets.
constexpr int kOwnerDrawId = 2001;
constexpr int kStaticId = 2002;
constexpr int kPlainStaticId = 2003;
constexpr int kEditId = 2004;
constexpr int kComboId = 2005;

using win_test::RowItem;

// Builds the five-control dialog used by the dialog tests. The template is held as DWORDs because
// Windows requires a dialog template in memory to be DWORD-aligned.
std::vector<DWORD> ControlsTemplate() {
  std::vector<DialogItemTemplate> items = {
      RowItem(kButtonClassOrdinal, kOwnerDrawId, BS_OWNERDRAW, 5, L"drawn"),
      RowItem(kStaticClassOrdinal, kStaticId, SS_LEFT, 20, L"reflecting"),
      RowItem(kStaticClassOrdinal, kPlainStaticId, SS_LEFT, 35, L"plain"),
      RowItem(kEditClassOrdinal, kEditId, WS_BORDER | ES_AUTOHSCROLL, 50),
      RowItem(kComboBoxClassOrdinal, kComboId, CBS_DROPDOWNLIST | WS_VSCROLL, 65),
  };
  // The combo box must stay the last item for back() to reach it. The height of a drop-down combo
  // in a template includes its opened list, so a single row's height would leave no room for
  // entries.
  items.back().cy = 60;
  return win_test::RowsDialogTemplate(std::move(items));
}

// Paints nothing and only notes each draw request, so a test can tell whether, for which id and
// for which window the reflected message arrived.
class RecordingButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override {
    ++m_draws;
    m_drawnId = static_cast<int>(drawItem->CtlID);
    m_drawnWindow = drawItem->hwndItem;
  }
  int m_draws = 0;
  int m_drawnId = 0;
  HWND m_drawnWindow = nullptr;
};

// Answers its own colour message with its brush; a null brush declines.
class ColouredStatic : public CStatic {
 public:
  HBRUSH m_brush = nullptr;
  // 99 is not one of the CTLCOLOR_ codes, so it stays distinguishable from a code that a message
  // really delivered.
  UINT m_lastCode = 99;

 protected:
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) {
    m_lastCode = ctlColor;
    // The colour is set on the DC that came with the message, so the sender can read it back there
    // afterwards. When the answer is declined the DC is left untouched.
    if (m_brush != nullptr) dc->SetTextColor(RGB(1, 2, 3));
    return m_brush;
  }

  DECLARE_MESSAGE_MAP()
};

// CtlColor is not virtual in this class, so this map entry is what connects it to the reflected
// message.
BEGIN_MESSAGE_MAP(ColouredStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A modeless dialog whose handlers of the reflected messages can be switched
// between "base first" and "own answer only".
class ReflectionDialog : public CDialog {
 public:
  bool m_ownDrawItemOnly = false;
  // Gets one entry for each call of OnCtlColor, in order of arrival.
  std::vector<UINT> m_parentCtlColorCodes;
  RecordingButton m_button;
  ColouredStatic m_static;
  CEdit m_edit;
  CComboBox m_combo;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kOwnerDrawId, m_button);
    DDX_Control(dx, kStaticId, m_static);
    DDX_Control(dx, kEditId, m_edit);
    DDX_Control(dx, kComboId, m_combo);
  }
  void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem) {
    // Reflection to the button happens in the base handler. Skipping it when the flag is set means
    // RecordingButton::DrawItem is not called.
    if (!m_ownDrawItemOnly) CDialog::OnDrawItem(id, drawItem);
  }
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
    // Recorded before the base call, so a request is counted whether the child answers it or
    // declines.
    m_parentCtlColorCodes.push_back(ctlColor);
    return CDialog::OnCtlColor(dc, window, ctlColor);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectionDialog, CDialog)
  ON_WM_DRAWITEM()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

DRAWITEMSTRUCT DrawRequestFor(HWND button, HDC dc) {
  // Zeroing leaves the fields not set below, such as itemState, at 0. The DC is only passed along:
  // the caller owns it and must keep it alive while the request is in use.
  DRAWITEMSTRUCT request{};
  request.CtlType = ODT_BUTTON;
  request.CtlID = static_cast<UINT>(::GetDlgCtrlID(button));
  request.itemAction = ODA_DRAWENTIRE;
  request.hwndItem = button;
  request.hDC = dc;
  ::GetClientRect(button, &request.rcItem);
  return request;
}

TEST(FrameworkControls, OwnerDrawIsReflectedToTheButtonsDrawItem) {
  const std::vector<DWORD> dialogTemplate = ControlsTemplate();
  ReflectionDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate)));
  HWND button = dialog.GetDlgItemHandle(kOwnerDrawId);
  const WindowDc buttonDc(button);
  DRAWITEMSTRUCT request = DrawRequestFor(button, buttonDc.Get());
  // The dialog's own painting may already have drawn the button, so the test compares against this
  // count instead of assuming zero.
  const int drawsBefore = dialog.m_button.m_draws;

  // SendMessage returns only after the handler has run, so passing a pointer to the local request
  // is valid.
  const LRESULT result = dialog.SendMessage(WM_DRAWITEM, kOwnerDrawId, reinterpret_cast<LPARAM>(&request));

  EXPECT_EQ(TRUE, result);
  EXPECT_EQ(drawsBefore + 1, dialog.m_button.m_draws);
  EXPECT_EQ(kOwnerDrawId, dialog.m_button.m_drawnId);
  EXPECT_EQ(button, dialog.m_button.m_drawnWindow);

  dialog.m_ownDrawItemOnly = true;
  dialog.SendMessage(WM_DRAWITEM, kOwnerDrawId, reinterpret_cast<LPARAM>(&request));
  EXPECT_EQ(drawsBefore + 1, dialog.m_button.m_draws) << "a parent handler that keeps it decides";
}

TEST(FrameworkControls, TheSystemsOwnDrawRequestReachesTheButton) {
  const std::vector<DWORD> dialogTemplate = ControlsTemplate();
  ReflectionDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate)));
  // UpdateWindow sends WM_PAINT only if some area is invalid, so Invalidate has to come first.
  dialog.m_button.Invalidate();
  dialog.m_button.UpdateWindow();
  // A lower bound, because earlier painting may have added to the count.
  EXPECT_GE(dialog.m_button.m_draws, 1);
}

TEST(FrameworkControls, ColourMessagesGoToTheChildFirst) {
  const std::vector<DWORD> dialogTemplate = ControlsTemplate();
  ReflectionDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate)));
  CBrush childBrush;
  ASSERT_TRUE(childBrush.CreateSolidBrush(RGB(10, 20, 30)));
  CMemoryDC dc(static_cast<HDC>(nullptr));
  // Sends what Windows would send for a static control, the DC in wParam and the child window in
  // lParam, and reads the result as the brush.
  const auto sendColour = [&](int id) {
    return reinterpret_cast<HBRUSH>(dialog.SendMessage(
        WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
        reinterpret_cast<LPARAM>(dialog.GetDlgItemHandle(id))));
  };

  dialog.m_parentCtlColorCodes.clear();  // the dialog's own painting asked already
  dialog.m_static.m_brush = childBrush;
  EXPECT_EQ(childBrush.GetSafeHandle(), sendColour(kStaticId));
  EXPECT_EQ(static_cast<UINT>(CTLCOLOR_STATIC), dialog.m_static.m_lastCode);
  EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(dc));

  dialog.m_static.m_brush = nullptr;
  const HBRUSH declined = sendColour(kStaticId);
  EXPECT_NE(nullptr, declined) << "the dialog manager's default brush";
  EXPECT_NE(childBrush.GetSafeHandle(), declined);

  const HBRUSH plain = sendColour(kPlainStaticId);
  EXPECT_EQ(declined, plain) << "an unbound control gets the default";
  // Three requests were sent, two for kStaticId and one for kPlainStaticId. The dialog's handler
  // saw each of them, including the one the child answered with its own brush.
  const std::vector<UINT> expectedCodes(3, CTLCOLOR_STATIC);
  EXPECT_EQ(expectedCodes, dialog.m_parentCtlColorCodes);
}

TEST(FrameworkControls, EditAndComboWrappers) {
  const std::vector<DWORD> dialogTemplate = ControlsTemplate();
  ReflectionDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate)));

  dialog.m_edit.SetLimitText(12);
  dialog.m_edit.SetPasswordChar(L'\x25CF');
  EXPECT_EQ(12u, dialog.m_edit.GetLimitText());
  EXPECT_EQ(L'\x25CF', dialog.m_edit.GetPasswordChar());

  EXPECT_EQ(0, dialog.m_combo.AddString(L"English"));
  EXPECT_EQ(0, dialog.m_combo.SetCurSel(0));
  EXPECT_EQ(0, dialog.m_combo.GetCurSel());
  EXPECT_EQ(L"English", dialog.m_combo.GetLBText(0));
  // Index 1 is past the single entry, and the wrapper answers with an empty string.
  EXPECT_EQ(L"", dialog.m_combo.GetLBText(1));
  EXPECT_EQ(CB_ERR, dialog.m_combo.SetCurSel(1)) << "no such entry";
  EXPECT_EQ(1, dialog.m_combo.GetCount());
}

TEST(FrameworkGdi, ScopedSelectRestoresThePreviousObject) {
  CMemoryDC dc(static_cast<HDC>(nullptr));
  ASSERT_NE(nullptr, dc.GetSafeHdc());
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 4));
  const HGDIOBJ original = ::GetCurrentObject(dc, OBJ_BITMAP);
  {
    // Declared in an inner block so that the bitmap is deselected before it is destroyed; GDI does
    // not delete a bitmap that is still selected into a DC.
    CScopedSelect selected(dc, bitmap);
    EXPECT_TRUE(selected.Selected());
    EXPECT_EQ(static_cast<HGDIOBJ>(bitmap.GetSafeHandle()), ::GetCurrentObject(dc, OBJ_BITMAP));
  }
  EXPECT_EQ(original, ::GetCurrentObject(dc, OBJ_BITMAP));
}

TEST(FrameworkGdi, ObjectsAreDeletedOnceByTheirLastOwner) {
  // Kept outside the block so the raw value can still be queried after both owners are gone.
  HBRUSH handle = nullptr;
  {
    CBrush first;
    ASSERT_TRUE(first.CreateSolidBrush(RGB(1, 1, 1)));
    handle = first;
    CBrush second(std::move(first));
    EXPECT_EQ(nullptr, first.GetSafeHandle());
    EXPECT_EQ(handle, second.GetSafeHandle());
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), ::GetObjectType(handle));
  }
  // GetObjectType returns 0 for a handle that is no longer valid. Keep this check directly after
  // the block, since a GDI object created in between could reuse the value.
  EXPECT_EQ(0u, ::GetObjectType(handle)) << "deleted with its owner";

  CFont font;
  ASSERT_TRUE(font.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif"));
  HFONT kept = font.Detach();
  EXPECT_EQ(nullptr, font.GetSafeHandle());
  EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(kept)) << "Detach keeps it alive";
  // After Detach nobody owns the font, so this owner takes it over and deletes it when the test
  // ends.
  const UniqueGdiObject<HFONT> adopted(kept);
}

// The memory DC's drawing view and its owner move together: the DC a moved
// from object drew into is the one the new owner draws into and deletes.
TEST(FrameworkGdi, MemoryDcAndIconMoveWithTheirViewAndGoOnce) {
  HDC handle = nullptr;
  {
    CMemoryDC first(static_cast<HDC>(nullptr));
    handle = first.GetSafeHdc();
    ASSERT_NE(nullptr, handle);
    // Starts without a DC, so the next line exercises move assignment, while third below exercises
    // move construction.
    CMemoryDC second;
    second = std::move(first);
    EXPECT_EQ(nullptr, first.GetSafeHdc());
    EXPECT_EQ(handle, second.GetSafeHdc());
    EXPECT_EQ(handle, static_cast<HDC>(second));
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(handle));
    CMemoryDC third(std::move(second));
    EXPECT_EQ(handle, third.GetSafeHdc());
  }
  EXPECT_EQ(0u, ::GetObjectType(handle)) << "deleted with its last owner";

  CMemoryDC detached(static_cast<HDC>(nullptr));
  const UniqueDc adopted(detached.Detach());
  EXPECT_EQ(nullptr, detached.GetSafeHdc());
  EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(adopted.Get())) << "Detach keeps it";

  // A 1 by 1 monochrome icon. Its mask rows are padded to 16 bits, so four bytes per mask are
  // enough, and the temporary vectors live until CreateIcon has returned.
  CIcon icon(::CreateIcon(nullptr, 1, 1, 1, 1, std::vector<BYTE>(4, 0xFF).data(),
                          std::vector<BYTE>(4, 0).data()));
  ASSERT_NE(nullptr, icon.GetSafeHandle());
  CIcon moved(std::move(icon));
  EXPECT_EQ(nullptr, icon.GetSafeHandle());
  const HICON kept = moved.Detach();
  ICONINFO info{};
  EXPECT_TRUE(::GetIconInfo(kept, &info)) << "Detach keeps the icon alive";
  // GetIconInfo creates new bitmaps that the caller must delete. For a monochrome icon hbmColor is
  // null, hence the separate checks.
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  const UniqueIcon adopted_icon(kept);
}

TEST(FrameworkGdi, MemoryDcDrawsIntoItsBitmap) {
  CMemoryDC dc(static_cast<HDC>(nullptr));
  CBitmap bitmap;
  void* bits = nullptr;
  ASSERT_TRUE(bitmap.CreateDibSection32(3, 2, &bits));
  CScopedSelect selected(dc, bitmap);
  // The right and bottom edges are exclusive, so this fills columns 1 and 2 of both rows and
  // leaves column 0 at its initial black.
  dc.FillSolidRect(CRect(1, 0, 3, 2), RGB(200, 100, 50));

  EXPECT_EQ(RGB(200, 100, 50), dc.GetPixel(2, 1));
  EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(0, 1));
  const auto* pixels = static_cast<const DWORD*>(bits);
  // Row 1, column 2 of a three-pixel-wide bitmap is index 5. Red 200 is 0xC8, green 100 is 0x64
  // and blue 50 is 0x32, giving 0x00C86432; a COLORREF has red and blue the other way round. The
  // mask drops the unused top byte. GetPixel above also makes GDI finish batched drawing before
  // memory is read directly.
  EXPECT_EQ(0x00C86432u, pixels[1 * 3 + 2] & 0x00FFFFFF) << "top-down BGRA";
}

}  // namespace
