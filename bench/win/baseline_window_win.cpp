// The floor the launcher is measured against: a Win32 program built with the
// launcher's toolchain that opens one per-pixel-alpha layered window of the
// skin's size, shows it the way the skin window is shown (shown, then handed
// a 32-bit picture through UpdateLayeredWindow), and does nothing else until
// it is closed.
//
// Two more modes take the launcher's window structure apart, to find where
// the CPU of its idle animations goes:
//   bench_baseline.exe --colour-key [N]   over the layered window, a
//       dialog-sized window made transparent by a colour key (as the launcher
//       dialog is), in which two strips of the progress bars' size are
//       repainted at the animations' rate from one timer of the window's
//       thread, as the launcher's animation clock does. N small squares of
//       other colours (default 0) give the transparent shape N more
//       rectangles, as the controls and texts of the launcher dialog do.
//   bench_baseline.exe --plain [N]        the same without the colour key
//   bench_baseline.exe --strips-apart [N] the colour-keyed window, but the two
//       strips in small windows of their own above it (not layered), so that
//       their repaints do not touch the colour-keyed surface
//
// And one mode is the floor of the launcher's dialog, what the player must see
// before typing an ID:
//   bench_baseline.exe --dialog   over the layered window, the launcher's
//       dialog template 102 with its system controls only (the two web
//       browser controls left out), owned by it, colour-keyed as the launcher
//       dialog is, created hidden, painted whole and shown on the window's
//       top-left corner, the caret in the ID box. Its controls are common
//       controls 6, as the launcher's manifest gives the launcher's. No
//       pictures are loaded: the owner-drawn buttons and the bars are plain
//       fills.
//
// And one is the floor of the skin's start, what the launcher must do before
// its skin is on screen:
//   bench_baseline.exe --skin <bridge library>   binds the patch bridge (the
//       library loaded, its exports looked up, the window handed to it) and
//       makes the window as the skin window is made: a dialog from the skin's
//       template 181, layered, its icons and title set, shown and handed the
//       picture with its centred place from its WM_INITDIALOG. Nothing more.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "base/dialog_template.h"
#include "base/owners_win.h"
#include "base/window_class_win.h"
#include "resource.h"


namespace {

// The skin picture's size (src/resources/artwork/skin.png).
constexpr int kWidth = 800;
constexpr int kHeight = 714;
constexpr wchar_t kClassName[] = L"MarrowkickBenchBaseline";
constexpr wchar_t kOverlayClassName[] = L"MarrowkickBenchOverlay";

// The progress animations: 263 x 12 pixels, a frame each 80 ms; where the
// bars lie on the skin (dialog units 226,380 and 226,395 at 6 x 13 base
// units).
constexpr int kStripWidth = 263;
constexpr int kStripHeight = 12;
constexpr RECT kStrips[2] = {{339, 618, 339 + kStripWidth, 618 + kStripHeight},
                             {339, 642, 339 + kStripWidth, 642 + kStripHeight}};
constexpr DWORD kFrameMs = 80;
// The launcher dialog's colour key, magenta.
constexpr COLORREF kKeyColour = RGB(255, 0, 255);

enum class Mode { kBare, kColourKey, kPlain, kStripsApart, kDialog };
Mode g_mode = Mode::kBare;
constexpr UINT_PTR kFrameTimer = 1;
constexpr wchar_t kStripClassName[] = L"MarrowkickBenchStrip";
HWND g_stripWindows[2] = {nullptr, nullptr};

// The squares: 4 x 4 pixels, 12 pixels apart, 60 to a row.
constexpr int kSquareSide = 4;
constexpr int kSquarePitch = 12;
constexpr int kSquaresPerRow = 60;
int g_squares = 0;

// The dialog floor's dialog (--dialog); the window hands it its activation
// as the launcher's skin does.
HWND g_floorDialog = nullptr;
constexpr UINT kHandOverMessage = WM_APP + 1;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_ACTIVATE && LOWORD(wparam) != WA_INACTIVE && g_floorDialog != nullptr) {
    PostMessageW(window, kHandOverMessage, 0, 0);
  }
  if (message == kHandOverMessage && g_floorDialog != nullptr && IsWindowVisible(g_floorDialog)) {
    SetActiveWindow(g_floorDialog);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A top-down 32-bit DIB section selected into a memory DC; the members go in
// reverse: the selection ends first, then the bitmap and the DC go.
class MemoryPicture {
 public:
  MemoryPicture(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (dc_) bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    if (bitmap_) selection_ = GdiSelection(dc_.Get(), bitmap_.Get());
  }

  bool ok() const { return selection_.Selected() && bits_ != nullptr; }
  HDC dc() const { return dc_.Get(); }
  DWORD* pixels() const { return static_cast<DWORD*>(bits_); }

 private:
  UniqueDc dc_;
  UniqueGdiObject<HBITMAP> bitmap_;
  GdiSelection selection_;
  void* bits_ = nullptr;
};

// The frame each strip shows, advanced by the timer.
LONG g_frames[2] = {0, 0};

void FillStrip(HDC dc, const RECT& rect, int index) {
  const UniqueGdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 96 + (g_frames[index] % 8) * 16, 64)));
  FillRect(dc, &rect, brush.Get());
}

LRESULT CALLBACK StripProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillStrip(dc, client, window == g_stripWindows[0] ? 0 : 1);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK OverlayProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    const UniqueGdiObject<HBRUSH> key(CreateSolidBrush(kKeyColour));
    FillRect(reinterpret_cast<HDC>(wparam), &client, key.Get());
    const UniqueGdiObject<HBRUSH> square(CreateSolidBrush(RGB(200, 180, 120)));
    for (int i = 0; i < g_squares; ++i) {
      const int x = 40 + (i % kSquaresPerRow) * kSquarePitch;
      const int y = 20 + (i / kSquaresPerRow) * kSquarePitch;
      const RECT rect{x, y, x + kSquareSide, y + kSquareSide};
      FillRect(reinterpret_cast<HDC>(wparam), &rect, square.Get());
    }
    return 1;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (g_mode != Mode::kStripsApart) {
      for (int i = 0; i < 2; ++i) FillStrip(dc, kStrips[i], i);
    }
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_TIMER && wparam == kFrameTimer) {
    // As the launcher's clock: both frames in one tick, painted together.
    MSG pending;
    PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE);
    for (int i = 0; i < 2; ++i) {
      ++g_frames[i];
      if (g_mode == Mode::kStripsApart) {
        InvalidateRect(g_stripWindows[i], nullptr, FALSE);
      } else {
        InvalidateRect(window, &kStrips[i], FALSE);
      }
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}


// An opaque grey picture, premultiplied like the skin's, handed to the
// window; the system keeps its own copy.
bool ShowPicture(HWND window, POINT* place = nullptr) {
  const MemoryPicture picture(kWidth, kHeight);
  if (!picture.ok()) return false;
  DWORD* pixels = picture.pixels();
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = 0xFF404040;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 250, AC_SRC_ALPHA};
  POINT source{0, 0};
  SIZE size{kWidth, kHeight};
  return UpdateLayeredWindow(window, nullptr, place, &size, picture.dc(), &source, 0, &blend, ULW_ALPHA) != 0;
}

bool OpenOverlay(HINSTANCE instance, HWND owner, Mode mode, int x, int y) {
  if (!RegisterWindowClass(instance, kOverlayClassName, OverlayProc)) return false;
  const bool keyed = mode == Mode::kColourKey || mode == Mode::kStripsApart;
  const DWORD extended = WS_EX_TOOLWINDOW | (keyed ? WS_EX_LAYERED : 0);
  HWND overlay = CreateWindowExW(extended, kOverlayClassName, L"", WS_POPUP, x, y, kWidth, kHeight, owner, nullptr,
                                 instance, nullptr);
  if (overlay == nullptr) return false;
  if (keyed && !SetLayeredWindowAttributes(overlay, kKeyColour, 0, LWA_COLORKEY)) return false;
  ShowWindow(overlay, SW_SHOWNOACTIVATE);
  if (mode == Mode::kStripsApart) {
    if (!RegisterWindowClass(instance, kStripClassName, StripProc)) return false;
    for (int i = 0; i < 2; ++i) {
      const RECT& strip = kStrips[i];
      g_stripWindows[i] = CreateWindowExW(WS_EX_TOOLWINDOW, kStripClassName, L"", WS_POPUP, x + strip.left,
                                          y + strip.top, strip.right - strip.left, strip.bottom - strip.top, overlay,
                                          nullptr, instance, nullptr);
      if (g_stripWindows[i] == nullptr) return false;
      ShowWindow(g_stripWindows[i], SW_SHOWNOACTIVATE);
    }
  }
  return SetTimer(overlay, kFrameTimer, kFrameMs, nullptr) != 0;
}

// ---- The dialog floor --------------------------------------------------------

bool g_dialogOnScreen = false;
UniqueGdiObject<HBRUSH> g_keyBrush;  // the colour key, for the dialog and its texts

// As the launcher dialog's first show: everything painted in one go, then the
// colour key, so that it appears complete.
void PutDialogOnScreen(HWND dialog) {
  g_dialogOnScreen = true;
  RedrawWindow(dialog, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
  SetLayeredWindowAttributes(dialog, kKeyColour, 0, LWA_COLORKEY);
  RedrawWindow(dialog, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_ALLCHILDREN);
}

INT_PTR CALLBACK FloorDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;  // the caret in the first tab stop, the ID box
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(g_keyBrush.Get());
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(wparam), RGB(228, 228, 228));
      return reinterpret_cast<INT_PTR>(g_keyBrush.Get());
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      const UniqueGdiObject<HBRUSH> face(CreateSolidBrush(RGB(90, 70, 40)));
      FillRect(item->hDC, &item->rcItem, face.Get());
      return TRUE;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lparam);
      if ((position->flags & SWP_SHOWWINDOW) != 0 && !g_dialogOnScreen) PutDialogOnScreen(dialog);
      return FALSE;
    }
    case WM_CLOSE:
      DestroyWindow(GetWindow(dialog, GW_OWNER));
      return TRUE;
    default:
      return FALSE;
  }
}

// Template 102 as the launcher's resources hold it, without the items of
// ActiveX controls (named by a class id), hidden, with no taskbar button.
// A dialog template of the program's resources, read with the codec.
bool ReadTemplateResource(HINSTANCE instance, int id, DialogTemplate& dialog) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
  if (found == nullptr) return false;
  HGLOBAL loaded = LoadResource(instance, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  return ReadDialogTemplate(static_cast<const uint8_t*>(data), SizeofResource(instance, found), dialog);
}

bool FloorTemplate(HINSTANCE instance, std::vector<uint8_t>& bytes) {
  DialogTemplate dialog;
  if (!ReadTemplateResource(instance, IDD_VERADOVAZEZEV_DIALOG, dialog)) return false;
  std::vector<DialogItemTemplate> kept;
  for (const DialogItemTemplate& item : dialog.items) {
    const bool activex = !item.window_class.is_ordinal && !item.window_class.text.empty() &&
                         item.window_class.text[0] == u'{';
    if (!activex) kept.push_back(item);
  }
  dialog.items = kept;
  dialog.style &= ~static_cast<uint32_t>(WS_VISIBLE);
  dialog.extended_style = (dialog.extended_style & ~static_cast<uint32_t>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW;
  return WriteDialogTemplate(dialog, bytes);
}

// Common controls 6 for the dialog's controls, as the launcher has them: the
// launcher's manifest (resource 2) activated for the rest of the run, and
// the common controls started as the launcher starts them. comctl32 is loaded
// here, not imported, so that the bare window never loads it.
bool UseCommonControls6(HINSTANCE instance) {
  ACTCTXW context{};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.hModule = instance;
  context.lpResourceName = MAKEINTRESOURCEW(2);
  HANDLE activation = CreateActCtxW(&context);
  ULONG_PTR cookie = 0;
  if (activation == INVALID_HANDLE_VALUE || !ActivateActCtx(activation, &cookie)) return false;
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  using InitFn = BOOL(WINAPI*)(const void*);
  const auto init = comctl != nullptr ? reinterpret_cast<InitFn>(reinterpret_cast<void (*)()>(
                                            GetProcAddress(comctl, "InitCommonControlsEx")))
                                      : nullptr;
  struct {
    DWORD size;
    DWORD classes;
  } controls{8, 0x000000FF};  // INITCOMMONCONTROLSEX, ICC_WIN95_CLASSES
  return init != nullptr && init(&controls);
}

bool OpenFloorDialog(HINSTANCE instance, HWND owner, int x, int y) {
  if (!UseCommonControls6(instance)) return false;
  g_keyBrush.Reset(CreateSolidBrush(kKeyColour));
  std::vector<uint8_t> bytes;
  if (!g_keyBrush || !FloorTemplate(instance, bytes)) return false;
  HWND dialog = CreateDialogIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner,
                                           FloorDialogProc, 0);
  if (dialog == nullptr) return false;
  g_floorDialog = dialog;
  SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(dialog, SW_SHOW);
  return true;
}

// The skin floor (--skin): the bridge library it binds, and the exports the
// launcher looks up in it.
UniqueModule g_bridge;
constexpr const char* kBridgeExports[] = {
    "SetCurrentPatchPercentage", "GetCurrentPatchPercentage", "SetCurrentPatchState", "GetCurrentPatchState",
    "SetTotalPatchState",        "GetTotalPatchState",        "SetPatchStateMessage", "GetPatchStateMessage",
    "SetPatchErrorMessage",      "GetPatchErrorMessage",      "SetLauncherWindowHandle", "SetPatchIsDone",
    "GetPatchIsDone",            "GetValue",                  "SetValue"};

bool BindBridge(const wchar_t* path) {
  g_bridge.Reset(LoadLibraryW(path));
  if (!g_bridge) return false;
  for (const char* name : kBridgeExports) {
    if (GetProcAddress(g_bridge.Get(), name) == nullptr) return false;
  }
  return true;
}

INT_PTR CALLBACK SkinDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return TRUE;
  }
  if (message != WM_INITDIALOG) return FALSE;
  using SetWindowHandle = void(__cdecl*)(void*);
  auto handOver = reinterpret_cast<SetWindowHandle>(
      reinterpret_cast<void*>(GetProcAddress(g_bridge.Get(), "SetLauncherWindowHandle")));
  if (handOver != nullptr) handOver(dialog);
  SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
  HICON icon = LoadIconW(reinterpret_cast<HINSTANCE>(lparam), MAKEINTRESOURCEW(IDR_MAINFRAME));
  SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SetWindowTextW(dialog, L"Marrowkick Baseline skin");
  // As the skin: shown first, then given its picture with its centred place.
  ShowWindow(dialog, SW_SHOW);
  POINT centred{(GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2};
  if (!ShowPicture(dialog, &centred)) PostQuitMessage(1);
  return TRUE;
}

int RunSkinFloor(HINSTANCE instance, const wchar_t* bridgePath) {
  if (!BindBridge(bridgePath)) return 1;
  // The template is visible; the window shows itself from WM_INITDIALOG.
  DialogTemplate skin;
  std::vector<uint8_t> bytes;
  if (!ReadTemplateResource(instance, IDD_LAYERED_DIALOG, skin)) return 1;
  skin.style &= ~static_cast<uint32_t>(WS_VISIBLE);
  if (!WriteDialogTemplate(skin, bytes)) return 1;
  HWND dialog = CreateDialogIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                                           SkinDialogProc, reinterpret_cast<LPARAM>(instance));
  if (dialog == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
  if (const wchar_t* skin = std::wcsstr(command_line, L"--skin "); skin != nullptr) {
    return RunSkinFloor(instance, skin + std::wcslen(L"--skin "));
  }
  Mode mode = Mode::kBare;
  const wchar_t* option = nullptr;
  if ((option = std::wcsstr(command_line, L"--colour-key")) != nullptr) {
    mode = Mode::kColourKey;
  } else if ((option = std::wcsstr(command_line, L"--plain")) != nullptr) {
    mode = Mode::kPlain;
  } else if ((option = std::wcsstr(command_line, L"--strips-apart")) != nullptr) {
    mode = Mode::kStripsApart;
  } else if (std::wcsstr(command_line, L"--dialog") != nullptr) {
    mode = Mode::kDialog;
  }
  g_mode = mode;
  if (option != nullptr) {
    const wchar_t* count = std::wcschr(option, L' ');
    // At most as many as fit above the strips.
    if (count != nullptr) g_squares = std::max(0, std::min(_wtoi(count), kSquaresPerRow * 48));
  }
  const wchar_t* title = mode == Mode::kBare          ? L"Marrowkick Baseline"
                         : mode == Mode::kColourKey   ? L"Marrowkick Baseline colour key"
                         : mode == Mode::kStripsApart ? L"Marrowkick Baseline strips apart"
                         : mode == Mode::kDialog      ? L"Marrowkick Baseline dialog"
                                                      : L"Marrowkick Baseline plain";

  if (!RegisterWindowClass(instance, kClassName, WindowProc)) return 1;

  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_APPWINDOW, kClassName, title, WS_POPUP, x, y, kWidth, kHeight,
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  // Shown, then given its picture, as the skin is: a layered window appears
  // only with its picture, which is then drawn as it appears.
  ShowWindow(window, SW_SHOW);
  POINT place{x, y};
  if (!ShowPicture(window, &place)) return 1;
  if (mode == Mode::kDialog) {
    if (!OpenFloorDialog(instance, window, x, y)) return 1;
  } else if (mode != Mode::kBare && !OpenOverlay(instance, window, mode, x, y)) {
    return 1;
  }

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The dialog's keyboard interface, as the launcher's message loop gives it.
    if (g_floorDialog != nullptr) {
      // A key that reaches the window goes to the dialog's focus, as the
      // launcher's skin passes it on.
      if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.hwnd == window) {
        SetActiveWindow(g_floorDialog);
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(g_floorDialog, focus)) message.hwnd = focus;
      }
      if (IsDialogMessageW(g_floorDialog, &message)) continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
