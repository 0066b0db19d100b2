// The animated picture control and the progress bar cut from it: loading and
// sizing, the animation played by the thread's clock (both pictures changing
// frame on one tick, no thread of their own), what a frame change repaints,
// the shown rectangle, still pictures, and the animation ending with the
// window without leaving handles behind.
#include <windows.h>

#include <commctrl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/owners_win.h"
#include "dialog/picture_bar_win.h"
#include "framework/dialog_template_win.h"
#include "framework/framework_win.h"
#include "picture_ex/picture_ex_win.h"
#include "support/process_resources.h"
#include "support/template_item.h"

namespace {

using win_test::CountProcessResources;
using win_test::ProcessResources;
using win_test::ThreadIdsOfThisProcess;

constexpr int kPictureId = 1010;
constexpr int kNeighbourId = 1011;

// The test GIF resource (picture_ex_test.rc): 6 x 3, red then blue.
constexpr UINT kTestGifResource = PICTURE_EX_TEST_GIF;
constexpr int kTestGifWidth = 6;
constexpr int kTestGifHeight = 3;
// Copies of the launcher's progress animations, GIF resources 189 and 190.
constexpr UINT kCurrentBarResource = PICTURE_EX_TEST_CURRENT_BAR;
constexpr UINT kTotalBarResource = PICTURE_EX_TEST_TOTAL_BAR;
// An id no resource of the test executable has.
constexpr UINT kMissingResource = 65000;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// GIF colour indices of the encoded test pictures.
constexpr uint8_t kRedIndex = 0;
constexpr uint8_t kBlueIndex = 1;
constexpr uint8_t kGreenIndex = 2;

struct GifFrameSpec {
  std::vector<uint8_t> indices;  // the whole screen, top row first
  int delayCs = 2;
};

GifFrameSpec Solid(int width, int height, uint8_t index, int delayCs = 2) {
  return {std::vector<uint8_t>(static_cast<size_t>(width) * height, index), delayCs};
}

// Columns [0, split) of one colour, the rest of another.
GifFrameSpec Columns(int width, int height, int split, uint8_t left, uint8_t right) {
  GifFrameSpec frame;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.indices.push_back(x < split ? left : right);
  }
  return frame;
}

int AppendToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A GIF89a whose frames each cover the whole logical screen.
std::vector<uint8_t> EncodeGif(int width, int height, const std::vector<GifFrameSpec>& frames) {
  static const GifColorType kPalette[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
  EXPECT_NE(gif, nullptr);
  EGifSetGifVersion(gif, true);
  ColorMapObject* palette = GifMakeMapObject(4, kPalette);
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, palette), GIF_OK);
  GifFreeMapObject(palette);
  for (const GifFrameSpec& frame : frames) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, frame.delayCs, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), GIF_OK);
    std::vector<GifPixelType> pixels(frame.indices.begin(), frame.indices.end());
    EXPECT_EQ(EGifPutLine(gif, pixels.data(), width * height), GIF_OK);
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return out;
}

// A 24-bit BMP file of one colour.
std::vector<uint8_t> SolidBmp(int width, int height, COLORREF colour) {
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + stride * height;
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  std::vector<uint8_t> bytes(file.bfSize, 0);
  std::memcpy(bytes.data(), &file, sizeof(file));
  std::memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bytes.data() + file.bfOffBits + y * stride;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = GetBValue(colour);
      row[x * 3 + 1] = GetGValue(colour);
      row[x * 3 + 2] = GetRValue(colour);
    }
  }
  return bytes;
}

DialogItemTemplate BlackRectangle(DWORD id, short x, short y) {
  return win_test::TemplateItem(NameOrOrdinal::Ordinal(kStaticClassOrdinal), id, SS_BLACKRECT, {x, y, 60, 7});
}

// A modeless dialog in the launcher's manner: a black-rectangle static that
// data exchange binds to the picture control, and a neighbour after it. It
// stays hidden: the control paints on request all the same, and Wine without
// a window manager takes two seconds to close a shown pop-up.
class PictureDialog : public CDialog {
 public:
  PictureDialog() {
    DialogTemplate dialogTemplate;
    dialogTemplate.style = WS_POPUP | DS_SETFONT;
    dialogTemplate.font = framework::ShellDialogFont();
    dialogTemplate.x = 10;
    dialogTemplate.y = 10;
    dialogTemplate.cx = 120;
    dialogTemplate.cy = 40;
    dialogTemplate.items = {BlackRectangle(kPictureId, 20, 10), BlackRectangle(kNeighbourId, 20, 25)};
    m_template = framework::WriteAlignedTemplate(dialogTemplate);
  }
  bool Open() { return CreateIndirect(framework::AsDialogTemplate(m_template)) != FALSE; }

  CPictureEx m_picture;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kPictureId, m_picture); }

 private:
  std::vector<DWORD> m_template;
};

// The control's rectangle in its dialog's client coordinates.
CRect PlaceInParent(const CWnd& control) {
  CRect rect;
  control.GetWindowRect(&rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control.GetSafeHwnd()), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// What the control paints at (x, y), asked through WM_PRINTCLIENT into a
// memory DC.
COLORREF PaintedPixel(CPictureEx& picture, int x, int y) {
  CRect client;
  picture.GetClientRect(&client);
  CClientDC screen(static_cast<HWND>(nullptr));
  CMemoryDC dc(screen.GetSafeHdc());
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(screen.GetSafeHdc(), std::max<LONG>(client.Width(), 1),
                                std::max<LONG>(client.Height(), 1));
  CScopedSelect selection(dc, bitmap.GetSafeHandle());
  picture.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
  return dc.GetPixel(x, y);
}

// What the screen shows at (x, y) of the control's client area: whatever
// window lies there on top.
COLORREF OnScreen(const CWnd& control, int x, int y) {
  POINT point{x, y};
  ::ClientToScreen(control.GetSafeHwnd(), &point);
  const WindowDc screen;
  return ::GetPixel(screen.Get(), point.x, point.y);
}

void ShowWithoutActivating(CWnd& window) {
  ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

CRect WindowRect(HWND window) {
  CRect rect;
  ::GetWindowRect(window, &rect);
  return rect;
}

// How many threads of this process run now that did not run at `before`:
// a thread that Wine ends meanwhile does not count, one of the picture's own
// would.
std::size_t ThreadsStartedSince(const std::set<DWORD>& before) {
  std::size_t started = 0;
  for (DWORD id : ThreadIdsOfThisProcess()) started += before.count(id) == 0 ? 1 : 0;
  return started;
}

void PumpMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Pumps this thread's messages until `done` holds. False after 10 s: a guard
// against hanging, not a measure of speed.
template <typename Condition>
bool PumpUntil(Condition done) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > 10000) return false;
    PumpMessages();
    ::Sleep(5);
  }
  return true;
}

// Pumps this thread's messages for `ms` milliseconds or until `happened`
// holds; whether it did.
template <typename Condition>
bool PumpFor(DWORD ms, Condition happened) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < ms) {
    PumpMessages();
    if (happened()) return true;
    ::Sleep(5);
  }
  return false;
}

// Dispatches only this thread's timer messages, for `ms` milliseconds, so
// that what they invalidate stays in the windows' update regions.
void RunTimersFor(DWORD ms) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < ms) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ::DispatchMessageW(&message);
    ::Sleep(2);
  }
}

// Suspends the threads of this process that are not in `known` while it
// lives, and lets them run again when it ends.
class HeldThreads {
 public:
  explicit HeldThreads(const std::set<DWORD>& known) {
    for (DWORD id : ThreadIdsOfThisProcess()) {
      if (known.count(id) != 0) continue;
      UniqueHandle thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, id));
      if (!thread || ::SuspendThread(thread.Get()) == static_cast<DWORD>(-1)) continue;
      m_threads.push_back(std::move(thread));
    }
  }
  ~HeldThreads() { Release(); }
  HeldThreads(const HeldThreads&) = delete;
  HeldThreads& operator=(const HeldThreads&) = delete;

  void Release() {
    for (const UniqueHandle& thread : m_threads) ::ResumeThread(thread.Get());
    m_threads.clear();
  }

 private:
  std::vector<UniqueHandle> m_threads;
};

bool LoadBytes(CPictureEx& picture, const std::vector<uint8_t>& bytes) {
  return picture.LoadGif(bytes.data(), bytes.size());
}

TEST(PictureEx, LoadingAGifResourceSizesTheControlToItsLogicalScreen) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  const CRect before = PlaceInParent(dialog.m_picture);
  HWND previous = ::GetWindow(dialog.m_picture, GW_HWNDPREV);
  HWND next = ::GetWindow(dialog.m_picture, GW_HWNDNEXT);

  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));

  const CRect after = PlaceInParent(dialog.m_picture);
  EXPECT_EQ(CSize(kTestGifWidth, kTestGifHeight), after.Size());
  EXPECT_EQ(before.TopLeft(), after.TopLeft());
  EXPECT_EQ(previous, ::GetWindow(dialog.m_picture, GW_HWNDPREV));
  EXPECT_EQ(next, ::GetWindow(dialog.m_picture, GW_HWNDNEXT));
  EXPECT_EQ(CSize(kTestGifWidth, kTestGifHeight), dialog.m_picture.GetSize());
  EXPECT_EQ(2, dialog.m_picture.GetFrameCount());
  EXPECT_EQ(kRed, PaintedPixel(dialog.m_picture, 0, 0)) << "the first frame before playing";
}

TEST(PictureEx, TheLaunchersProgressAnimationsPlayAt263By12) {
  for (UINT resource : {kCurrentBarResource, kTotalBarResource}) {
    SCOPED_TRACE(resource);
    PictureDialog dialog;
    ASSERT_TRUE(dialog.Open());
    const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();

    ASSERT_TRUE(dialog.m_picture.LoadGifResource(resource));
    ASSERT_TRUE(dialog.m_picture.Play());

    EXPECT_EQ(CSize(263, 12), PlaceInParent(dialog.m_picture).Size());
    EXPECT_GT(dialog.m_picture.GetFrameCount(), 1);
    EXPECT_EQ(0u, ThreadsStartedSince(threadsBefore)) << "played by the thread's clock";
  }
}

TEST(PictureEx, AMissingResourceFailsAndReleasesThePictureHeld) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));

  EXPECT_FALSE(dialog.m_picture.LoadGifResource(kMissingResource));

  EXPECT_FALSE(dialog.m_picture.IsLoaded());
  EXPECT_EQ(CSize(0, 0), dialog.m_picture.GetSize());
  EXPECT_FALSE(dialog.m_picture.Play());
}

TEST(PictureEx, PlayShowsEveryFrameInTurnWithoutAThreadOfItsOwn) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));
  const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();

  ASSERT_TRUE(dialog.m_picture.Play());

  EXPECT_TRUE(dialog.m_picture.IsPlaying());
  EXPECT_EQ(0u, ThreadsStartedSince(threadsBefore));
  EXPECT_TRUE(PumpUntil([&] { return PaintedPixel(dialog.m_picture, 5, 2) == kBlue; }));
  EXPECT_TRUE(PumpUntil([&] { return PaintedPixel(dialog.m_picture, 5, 2) == kRed; }))
      << "the loop starts over";
}

TEST(PictureEx, TheClockHasTheFramesShownOnScreen) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ShowWithoutActivating(dialog);
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));

  ASSERT_TRUE(dialog.m_picture.Play());

  EXPECT_TRUE(PumpUntil([&] { return OnScreen(dialog.m_picture, 3, 1) == kBlue; }));
  EXPECT_TRUE(PumpUntil([&] { return OnScreen(dialog.m_picture, 3, 1) == kRed; }));
}

TEST(PictureEx, FramesWithoutADelayAreStillShownInTurn) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(LoadBytes(dialog.m_picture, EncodeGif(4, 2, {Solid(4, 2, kRedIndex, 0), Solid(4, 2, kGreenIndex, 0)})));

  ASSERT_TRUE(dialog.m_picture.Play());

  EXPECT_TRUE(PumpUntil([&] { return PaintedPixel(dialog.m_picture, 0, 0) == kGreen; }));
  EXPECT_TRUE(PumpUntil([&] { return PaintedPixel(dialog.m_picture, 0, 0) == kRed; }));
}

TEST(PictureEx, PlayingTwiceKeepsOneRunThatOneStopEnds) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));

  ASSERT_TRUE(dialog.m_picture.Play());
  ASSERT_TRUE(dialog.m_picture.Play());
  ASSERT_TRUE(PumpUntil([&] { return dialog.m_picture.GetCurrentFrame() == 1; }));
  dialog.m_picture.Stop();

  EXPECT_FALSE(dialog.m_picture.IsPlaying());
  EXPECT_FALSE(PumpFor(300, [&] { return dialog.m_picture.GetCurrentFrame() != 1; })) << "still changing frames";
}

// Both progress bars of the launcher: frames that come due together change
// in one tick, so the dialog is repainted once for both.
TEST(PictureEx, TwoPicturesOfOneThreadChangeFrameOnTheSameTick) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  CPictureEx second;
  ASSERT_TRUE(second.SubclassDlgItem(kNeighbourId, &dialog));
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kCurrentBarResource));
  ASSERT_TRUE(second.LoadGifResource(kTotalBarResource));
  const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();

  ASSERT_TRUE(dialog.m_picture.Play());
  ASSERT_TRUE(second.Play());

  int changes = 0;
  int apart = 0;
  int lastFirst = dialog.m_picture.GetCurrentFrame();
  int lastSecond = second.GetCurrentFrame();
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 1000) {
    PumpMessages();
    const bool firstChanged = dialog.m_picture.GetCurrentFrame() != lastFirst;
    const bool secondChanged = second.GetCurrentFrame() != lastSecond;
    if (firstChanged) ++changes;
    if (firstChanged != secondChanged) ++apart;
    lastFirst = dialog.m_picture.GetCurrentFrame();
    lastSecond = second.GetCurrentFrame();
    ::Sleep(1);
  }
  EXPECT_GE(changes, 5) << "a frame every 80 ms";
  EXPECT_EQ(0, apart) << "times one picture had changed frame and the other not";
  EXPECT_EQ(0u, ThreadsStartedSince(threadsBefore));
}

struct StillCase {
  const char* name;
  std::vector<uint8_t> bytes;
  CSize size;
  COLORREF colour;
};

TEST(PictureEx, StillPicturesLoadThroughThePictureServiceAndStartNoThread) {
  const StillCase cases[] = {
      {"BMP file", SolidBmp(5, 4, kGreen), CSize(5, 4), kGreen},
      {"GIF of one frame", EncodeGif(7, 2, {Solid(7, 2, kBlueIndex)}), CSize(7, 2), kBlue},
  };
  for (const StillCase& still : cases) {
    SCOPED_TRACE(still.name);
    PictureDialog dialog;
    ASSERT_TRUE(dialog.Open());
    ASSERT_TRUE(LoadBytes(dialog.m_picture, still.bytes));
    const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();

    EXPECT_TRUE(dialog.m_picture.Play());

    EXPECT_EQ(1, dialog.m_picture.GetFrameCount());
    EXPECT_FALSE(dialog.m_picture.IsPlaying());
    EXPECT_EQ(0u, ThreadsStartedSince(threadsBefore));
    EXPECT_EQ(still.size, PlaceInParent(dialog.m_picture).Size());
    EXPECT_EQ(still.colour, PaintedPixel(dialog.m_picture, 0, 0));
    EXPECT_EQ(still.colour, PaintedPixel(dialog.m_picture, still.size.cx - 1, still.size.cy - 1));
  }
}

TEST(PictureEx, DataThatIsNoPictureFailsAndLeavesTheWindowAsItWas) {
  const std::vector<uint8_t> notAPicture = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0, 1, 2, 3};
  const std::vector<uint8_t> nothing;
  for (const std::vector<uint8_t>& bytes : {notAPicture, nothing}) {
    PictureDialog dialog;
    ASSERT_TRUE(dialog.Open());
    const CRect before = PlaceInParent(dialog.m_picture);

    EXPECT_FALSE(LoadBytes(dialog.m_picture, bytes));

    EXPECT_FALSE(dialog.m_picture.IsLoaded());
    EXPECT_EQ(before, PlaceInParent(dialog.m_picture));
  }
}

TEST(PictureEx, TheShownRectangleCutsTheOffScreenImage) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  // Red columns 0 to 2, blue 3 to 5; the second frame is the same.
  const GifFrameSpec halves = Columns(6, 2, 3, kRedIndex, kBlueIndex);
  ASSERT_TRUE(LoadBytes(dialog.m_picture, EncodeGif(6, 2, {halves, halves})));
  EXPECT_EQ(CRect(), dialog.m_picture.GetShownRect()) << "starts empty";
  EXPECT_EQ(kRed, PaintedPixel(dialog.m_picture, 0, 0));
  EXPECT_EQ(kBlue, PaintedPixel(dialog.m_picture, 5, 1));

  dialog.m_picture.SetShownRect(CRect(3, 0, 6, 2));
  EXPECT_EQ(kBlue, PaintedPixel(dialog.m_picture, 0, 0)) << "column 3 at the window's left edge";
  EXPECT_EQ(kBlue, PaintedPixel(dialog.m_picture, 2, 1));
  EXPECT_EQ(kBlack, PaintedPixel(dialog.m_picture, 3, 0)) << "the window beyond the shown part";

  dialog.m_picture.SetShownRect(CRect(2, 0, 2, 2));
  EXPECT_EQ(kRed, PaintedPixel(dialog.m_picture, 0, 0)) << "no width: the whole picture";
  EXPECT_EQ(kBlue, PaintedPixel(dialog.m_picture, 5, 0));
}

struct RepaintCase {
  const char* name;
  std::vector<uint8_t> gif;  // 6 x 3
  CRect shown;               // the shown rectangle set
  int windowWidth;           // the bar's width
  CRect repainted;           // what one frame change invalidates
};

// A frame change invalidates the part of the picture shown, in the pop-up
// over the control and never in the control's or the dialog's own surface,
// only when the new frame looks different, and nothing of a bar cut to no
// width. Only the timer messages run, so the invalidated part stays in the
// window's update region to be read.
TEST(PictureEx, AFrameChangeRepaintsOnlyThePictureShownAndOnlyWhenItLooksDifferent) {
  const GifFrameSpec red = Solid(6, 3, kRedIndex);
  const GifFrameSpec blue = Solid(6, 3, kBlueIndex);
  const RepaintCase cases[] = {
      {"the whole picture", EncodeGif(6, 3, {red, blue}), CRect(), 6, CRect(0, 0, 6, 3)},
      {"a shown rectangle of 2 columns", EncodeGif(6, 3, {red, blue}), CRect(0, 0, 2, 3), 6, CRect(0, 0, 2, 3)},
      {"a bar cut to 4 columns", EncodeGif(6, 3, {red, blue}), CRect(0, 0, 4, 3), 4, CRect(0, 0, 4, 3)},
      {"frames that look alike", EncodeGif(6, 3, {red, red}), CRect(), 6, CRect()},
      {"a bar cut to no width", EncodeGif(6, 3, {red, blue}), CRect(0, 0, 0, 3), 0, CRect()},
  };
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ShowWithoutActivating(dialog);
  for (const RepaintCase& repaint : cases) {
    SCOPED_TRACE(repaint.name);
    ASSERT_TRUE(LoadBytes(dialog.m_picture, repaint.gif));
    ResizePictureBar(dialog.m_picture, repaint.windowWidth);
    dialog.m_picture.SetShownRect(repaint.shown);
    // The pop-up over the control comes with the first Play: painted once
    // before the frame changes.
    ASSERT_TRUE(dialog.m_picture.Play());
    dialog.m_picture.Stop();
    ASSERT_EQ(0, dialog.m_picture.GetCurrentFrame());
    HWND overlay = dialog.m_picture.GetOverlayWindow();
    ASSERT_NE(nullptr, overlay);
    PumpMessages();
    ::ValidateRect(dialog, nullptr);
    ::ValidateRect(dialog.m_picture, nullptr);
    ::ValidateRect(overlay, nullptr);

    ASSERT_TRUE(dialog.m_picture.Play());
    for (int wait = 0; wait < 50 && dialog.m_picture.GetCurrentFrame() == 0; ++wait) RunTimersFor(20);
    ASSERT_EQ(1, dialog.m_picture.GetCurrentFrame());

    // The pop-up lies on the control's top-left corner: its coordinates are
    // the control's.
    CRect update;
    ::GetUpdateRect(overlay, &update, FALSE);
    EXPECT_EQ(repaint.repainted, update) << "in the pop-up over the control";
    EXPECT_FALSE(::GetUpdateRect(dialog.m_picture, &update, FALSE)) << "the control itself repainted";
    EXPECT_FALSE(::GetUpdateRect(dialog, &update, FALSE)) << "the dialog repainted";
    dialog.m_picture.Stop();
  }

  // The poll sets the bar's width on every tick: an unchanged one repaints
  // nothing.
  ResizePictureBar(dialog.m_picture, 4);
  PumpMessages();
  ::ValidateRect(dialog, nullptr);
  ::ValidateRect(dialog.m_picture, nullptr);
  ResizePictureBar(dialog.m_picture, 4);
  CRect update;
  EXPECT_FALSE(::GetUpdateRect(dialog.m_picture, &update, FALSE)) << "bar repainted";
  EXPECT_FALSE(::GetUpdateRect(dialog, &update, FALSE)) << "dialog repainted";
}

TEST(PictureEx, LoadingAgainStopsThePreviousAnimation) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));
  const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();
  ASSERT_TRUE(dialog.m_picture.Play());

  ASSERT_TRUE(LoadBytes(dialog.m_picture, EncodeGif(9, 4, {Solid(9, 4, kGreenIndex), Solid(9, 4, kBlueIndex)})));

  EXPECT_FALSE(dialog.m_picture.IsPlaying());
  EXPECT_FALSE(PumpFor(300, [&] { return dialog.m_picture.GetCurrentFrame() != 0; })) << "the old run goes on";
  EXPECT_EQ(0u, ThreadsStartedSince(threadsBefore));
  EXPECT_EQ(CSize(9, 4), PlaceInParent(dialog.m_picture).Size());
  EXPECT_EQ(kGreen, PaintedPixel(dialog.m_picture, 0, 0));
}

// A Stop that gives up waiting on a run that does not end (its threads are
// held here) must leave nothing of that run behind: afterwards only the next
// picture's frames are shown, and no thread of the old run lives on.
TEST(PictureEx, AStopThatOutlastsAStuckRunLeavesNothingOfItBehind) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();
  ASSERT_TRUE(LoadBytes(dialog.m_picture,
                        EncodeGif(4, 2, {Solid(4, 2, kRedIndex), Solid(4, 2, kBlueIndex), Solid(4, 2, kGreenIndex),
                                         Solid(4, 2, kBlueIndex)})));
  ASSERT_TRUE(dialog.m_picture.Play());

  HeldThreads held(threadsBefore);
  dialog.m_picture.Stop();
  ASSERT_TRUE(LoadBytes(dialog.m_picture, EncodeGif(4, 2, {Solid(4, 2, kRedIndex), Solid(4, 2, kGreenIndex)})));
  ASSERT_TRUE(dialog.m_picture.Play());
  held.Release();

  int framesOutOfRange = 0;
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 1000) {
    PumpMessages();
    if (dialog.m_picture.GetCurrentFrame() >= dialog.m_picture.GetFrameCount()) ++framesOutOfRange;
    ::Sleep(2);
  }
  EXPECT_EQ(0, framesOutOfRange) << "frame numbers of the old animation";
  dialog.m_picture.Stop();
  EXPECT_TRUE(PumpUntil([&] { return ThreadIdsOfThisProcess().size() <= threadsBefore.size(); }))
      << "a thread of the old run lives on";
}

TEST(PictureEx, DestroyingTheWindowEndsTheAnimation) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));
  ASSERT_TRUE(dialog.m_picture.Play());

  ASSERT_TRUE(dialog.DestroyWindow());

  EXPECT_FALSE(dialog.m_picture.IsPlaying());
  const int frame = dialog.m_picture.GetCurrentFrame();
  EXPECT_FALSE(PumpFor(300, [&] { return dialog.m_picture.GetCurrentFrame() != frame; }));
}

TEST(PictureEx, RepeatedOpensAndClosesLeaveNothingOpen) {
  const auto openPlayAndClose = [] {
    PictureDialog dialog;
    ASSERT_TRUE(dialog.Open());
    ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));
    ASSERT_TRUE(dialog.m_picture.Play());
    PumpUntil([&] { return dialog.m_picture.GetCurrentFrame() == 1; });
    ASSERT_TRUE(dialog.DestroyWindow());
    PumpMessages();
  };
  openPlayAndClose();  // first-use allocations of the system happen here
  const ProcessResources before = CountProcessResources();
  const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();

  for (int cycle = 0; cycle < 20; ++cycle) openPlayAndClose();

  const ProcessResources after = CountProcessResources();
  ASSERT_NE(0u, before.kernelHandles);
  ASSERT_NE(0u, before.gdiObjects);
  EXPECT_EQ(before.kernelHandles, after.kernelHandles);
  EXPECT_EQ(before.gdiObjects, after.gdiObjects);
  EXPECT_EQ(before.userObjects, after.userObjects);
  EXPECT_EQ(0u, ThreadsStartedSince(threadsBefore));
}

TEST(PictureEx, DestroyingTheObjectFirstEndsTheAnimationToo) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  const std::set<DWORD> threadsBefore = ThreadIdsOfThisProcess();
  {
    CPictureEx picture;
    ASSERT_TRUE(picture.SubclassDlgItem(kNeighbourId, &dialog));
    ASSERT_TRUE(picture.LoadGifResource(kTestGifResource));
    ASSERT_TRUE(picture.Play());
    ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));
    ASSERT_TRUE(dialog.m_picture.Play());
  }
  // The clock goes on for the other picture and never calls the one gone.
  EXPECT_TRUE(PumpUntil([&] { return dialog.m_picture.GetCurrentFrame() == 1; }));
  EXPECT_EQ(0u, ThreadsStartedSince(threadsBefore));
  EXPECT_TRUE(::IsWindow(dialog.GetDlgItemHandle(kNeighbourId))) << "the window it did not create stays";
}

struct BarCase {
  const char* name;
  int width;
};

TEST(PictureBar, ACutBarKeepsItsPlaceAndShowsTheLeftPartOfItsPicture) {
  const BarCase cases[] = {{"0%", 0}, {"a part", 2}, {"100%", kTestGifWidth}};
  for (const BarCase& bar : cases) {
    SCOPED_TRACE(bar.name);
    PictureDialog dialog;
    ASSERT_TRUE(dialog.Open());
    ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));
    ASSERT_EQ(kTestGifWidth, PictureBarFullWidth(dialog.m_picture));
    const CRect before = PlaceInParent(dialog.m_picture);

    ResizePictureBar(dialog.m_picture, bar.width);

    const CRect after = PlaceInParent(dialog.m_picture);
    EXPECT_EQ(CRect(before.left, before.top, before.left + bar.width, before.bottom), after);
    EXPECT_EQ(CRect(0, 0, bar.width, kTestGifHeight), dialog.m_picture.GetShownRect());
  }
}

TEST(PictureBar, CuttingTheBarCutsThePictureInsteadOfSqueezingIt) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  const GifFrameSpec halves = Columns(6, 2, 3, kRedIndex, kBlueIndex);
  ASSERT_TRUE(LoadBytes(dialog.m_picture, EncodeGif(6, 2, {halves, halves})));
  dialog.m_picture.SetShownRect(CRect(3, 0, 6, 2));

  ResizePictureBar(dialog.m_picture, 4);

  EXPECT_EQ(kRed, PaintedPixel(dialog.m_picture, 2, 0));
  EXPECT_EQ(kBlue, PaintedPixel(dialog.m_picture, 3, 1)) << "column 3 in its own place";
}

bool IsAbove(HWND upper, HWND lower) {
  for (HWND w = ::GetWindow(lower, GW_HWNDPREV); w != nullptr; w = ::GetWindow(w, GW_HWNDPREV)) {
    if (w == upper) return true;
  }
  return false;
}

// The type of the window's region: ERROR when it has none (all of it shows),
// NULLREGION when the region holds nothing.
int WindowRegionType(HWND window) {
  const UniqueGdiObject<HRGN> region(::CreateRectRgn(0, 0, 0, 0));
  return ::GetWindowRgn(window, region.Get());
}

// The pop-up that plays the animation on screen: a tool window owned by the
// control's dialog that lies exactly over the control and follows it (the
// dialog's moves, the bar's cuts, hiding and showing), and goes with the
// dialog.
TEST(PictureExOverlay, APopUpOwnedByTheDialogLiesOverTheControlAndFollowsIt) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ShowWithoutActivating(dialog);
  CPictureEx& picture = dialog.m_picture;
  ASSERT_TRUE(picture.LoadGifResource(kTestGifResource));
  EXPECT_EQ(nullptr, picture.GetOverlayWindow()) << "before the animation plays";

  ASSERT_TRUE(picture.Play());
  HWND overlay = picture.GetOverlayWindow();
  ASSERT_NE(nullptr, overlay);
  EXPECT_EQ(dialog.GetSafeHwnd(), ::GetWindow(overlay, GW_OWNER));
  const LONG_PTR style = ::GetWindowLongPtrW(overlay, GWL_STYLE);
  const LONG_PTR exStyle = ::GetWindowLongPtrW(overlay, GWL_EXSTYLE);
  EXPECT_EQ(WS_POPUP, style & (WS_POPUP | WS_CHILD | WS_CAPTION | WS_THICKFRAME));
  EXPECT_EQ(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_APPWINDOW))
      << "no taskbar button, never activated";
  EXPECT_TRUE(::IsWindowVisible(overlay));
  EXPECT_EQ(WindowRect(picture), WindowRect(overlay));
  EXPECT_TRUE(IsAbove(overlay, dialog));

  dialog.SetWindowPos(nullptr, 230, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowRect(picture), WindowRect(overlay)) << "after the dialog moved";

  ResizePictureBar(picture, 4);
  EXPECT_EQ(4, WindowRect(overlay).Width());
  EXPECT_EQ(WindowRect(picture), WindowRect(overlay)) << "a cut bar";

  ResizePictureBar(picture, 0);
  EXPECT_TRUE(::IsWindowVisible(overlay)) << "a bar cut to nothing keeps its pop-up mapped";
  EXPECT_EQ(NULLREGION, WindowRegionType(overlay)) << "showing nothing";

  ResizePictureBar(picture, kTestGifWidth);
  EXPECT_EQ(ERROR, WindowRegionType(overlay)) << "all of it shows again";
  EXPECT_EQ(WindowRect(picture), WindowRect(overlay));

  dialog.ShowWindow(SW_HIDE);
  EXPECT_FALSE(::IsWindowVisible(overlay)) << "hidden with the dialog";
  ShowWithoutActivating(dialog);
  EXPECT_TRUE(::IsWindowVisible(overlay)) << "shown with the dialog";
  EXPECT_EQ(WindowRect(picture), WindowRect(overlay));

  dialog.DestroyWindow();
  EXPECT_FALSE(::IsWindow(overlay)) << "gone with the dialog";
}

// Both bars' pop-ups stay above the dialog, whatever raises it, in the
// system's z-order and on screen: both animations are seen playing (under
// the pop-ups the dialog's own surface keeps the frame it last painted).
TEST(PictureExOverlay, BothPopUpsStayAboveTheDialogWhenItIsRaised) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  CPictureEx second;
  ASSERT_TRUE(second.SubclassDlgItem(kNeighbourId, &dialog));
  CPictureEx* pictures[2] = {&dialog.m_picture, &second};
  // Played while the dialog is hidden, as the launcher's dialog does.
  for (CPictureEx* picture : pictures) {
    ASSERT_TRUE(picture->LoadGifResource(kTestGifResource));
    ASSERT_TRUE(picture->Play());
    ASSERT_NE(nullptr, picture->GetOverlayWindow());
    EXPECT_FALSE(::IsWindowVisible(picture->GetOverlayWindow())) << "hidden with the dialog";
  }
  const auto bothPlayOnScreen = [&] {
    for (CPictureEx* picture : pictures) {
      if (!PumpUntil([&] { return OnScreen(*picture, 3, 1) == kBlue; })) return false;
      if (!PumpUntil([&] { return OnScreen(*picture, 3, 1) == kRed; })) return false;
    }
    return true;
  };

  dialog.ShowWindow(SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] {
    return IsAbove(pictures[0]->GetOverlayWindow(), dialog) && IsAbove(pictures[1]->GetOverlayWindow(), dialog);
  })) << "once shown";
  EXPECT_TRUE(bothPlayOnScreen()) << "once shown";

  // Another top-level window of this thread over the dialog, then the
  // dialog raised again.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"", WS_POPUP, WindowRect(dialog), nullptr, 0));
  ::SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const auto inOrder = [&] {
    if (!IsAbove(dialog, other)) return false;
    for (CPictureEx* picture : pictures) {
      if (!IsAbove(picture->GetOverlayWindow(), dialog)) return false;
    }
    return true;
  };
  EXPECT_TRUE(PumpUntil(inOrder)) << "the pop-ups above the dialog above the other window";
  EXPECT_TRUE(bothPlayOnScreen()) << "after the dialog was raised";
  other.DestroyWindow();
}

// The pop-up paints what the control paints, cut by the shown rectangle, and
// that is what the screen shows over the control.
TEST(PictureExOverlay, TheScreenShowsTheCutPictureThroughThePopUp) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  ShowWithoutActivating(dialog);
  CPictureEx& picture = dialog.m_picture;
  // Red columns 0 to 2, blue 3 to 5, in both frames.
  const GifFrameSpec halves = Columns(6, 2, 3, kRedIndex, kBlueIndex);
  ASSERT_TRUE(LoadBytes(picture, EncodeGif(6, 2, {halves, halves})));
  ASSERT_TRUE(picture.Play());
  HWND overlay = picture.GetOverlayWindow();
  ASSERT_NE(nullptr, overlay);

  struct CutCase {
    const char* name;
    int width;
    CRect shown;
    std::vector<COLORREF> row;  // the columns the screen shows
  };
  const CutCase cuts[] = {
      {"the whole picture", 6, CRect(), {kRed, kRed, kRed, kBlue, kBlue, kBlue}},
      {"a bar cut to 4, shown from column 2", 4, CRect(2, 0, 6, 2), {kRed, kBlue, kBlue, kBlue}},
      {"a bar of 4 showing 2 columns", 4, CRect(0, 0, 2, 2), {kRed, kRed, kBlack, kBlack}},
  };
  for (const CutCase& cut : cuts) {
    SCOPED_TRACE(cut.name);
    ResizePictureBar(picture, cut.width);
    picture.SetShownRect(cut.shown);
    const auto screenRow = [&] {
      std::vector<COLORREF> row;
      for (int x = 0; x < cut.width; ++x) row.push_back(OnScreen(picture, x, 1));
      return row;
    };
    EXPECT_TRUE(PumpUntil([&] { return screenRow() == cut.row; }));
    const WindowDc popUp(overlay);
    for (int x = 0; x < cut.width; ++x) {
      EXPECT_EQ(PaintedPixel(picture, x, 1), ::GetPixel(popUp.Get(), x, 1)) << "column " << x << " of the pop-up";
    }
  }
}

int g_dialogPresses = 0;

LRESULT CALLBACK CountPresses(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_LBUTTONDOWN) ++g_dialogPresses;
  return ::DefSubclassProc(window, message, wParam, lParam);
}

void ClickAt(POINT point) {
  ::SetCursorPos(point.x, point.y);
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

// Showing the pop-up and clicking it leave the activation where it was; the
// click reaches the dialog under it, as a click on the control did.
TEST(PictureExOverlay, ThePopUpTakesNoActivationAndHandsClicksToTheDialog) {
  PictureDialog dialog;
  ASSERT_TRUE(dialog.Open());
  dialog.ShowWindow(SW_SHOW);
  ::SetForegroundWindow(dialog);
  PumpMessages();
  ASSERT_EQ(dialog.GetSafeHwnd(), ::GetActiveWindow());
  ASSERT_TRUE(dialog.m_picture.LoadGifResource(kTestGifResource));

  ASSERT_TRUE(dialog.m_picture.Play());
  HWND overlay = dialog.m_picture.GetOverlayWindow();
  ASSERT_NE(nullptr, overlay);
  PumpMessages();
  EXPECT_EQ(dialog.GetSafeHwnd(), ::GetActiveWindow()) << "after the pop-up was shown";

  g_dialogPresses = 0;
  ASSERT_TRUE(::SetWindowSubclass(dialog, CountPresses, 1, 0));
  const CRect over = WindowRect(overlay);
  ClickAt(over.CenterPoint());
  EXPECT_TRUE(PumpUntil([] { return g_dialogPresses > 0; })) << "the dialog got the press";
  EXPECT_EQ(dialog.GetSafeHwnd(), ::GetActiveWindow()) << "after a click on the pop-up";
  EXPECT_NE(overlay, ::GetForegroundWindow());
  ::RemoveWindowSubclass(dialog, CountPresses, 1);
}

}  // namespace
