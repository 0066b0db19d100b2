// The launcher's skin controls under Wine: the picture loader, the keyed frame
// drawing of a strip, the image button, the transparent static text and the
// web browser host. Pixels are read back from 32-bit DIB sections in memory
// device contexts, or from the parent window's own device context.
#include <gtest/gtest.h>

#include <windows.h>
#include <mshtml.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/owners_win.h"
#include "framework/com_object_win.h"
#include "framework/control_site_win.h"
#include "framework/dialog_init_win.h"
#include "framework/dialog_template_win.h"
#include "framework/framework_win.h"
#include "platform/debug_output.h"
#include "resources/resource.h"
#include "skin/bitmap_view_win.h"
#include "skin/image_button_win.h"
#include "skin/picture_win.h"
#include "skin/transparent_static_win.h"
#include "skin/web_browser_win.h"
#include "skin_controls/skin_test_resources.h"
#include "support/debug_output_capture.h"
#include "support/message_pump.h"
#include "support/page_server.h"

namespace {

using win_test::PageServer;
using win_test::PumpPending;
using win_test::PumpUntil;

// This is the colour of the 4 x 4 corner block in the close strip, so drawing with this key leaves
// the corner of a frame open. The magenta key matches none of the frame colours below, so with it
// a whole frame is copied.
constexpr COLORREF kBlueKey = RGB(0, 0, 255);
constexpr COLORREF kMagentaKey = RGB(255, 0, 255);
// The four frame colours of the test strips.
constexpr COLORREF kNormalColour = RGB(220, 60, 60);
// The four colours stand in the order of the frames in a strip: frame 0 is normal, 1 hover, 2
// pressed and 3 not available. Tests name the expected frame by its colour.
constexpr COLORREF kHoverColour = RGB(60, 200, 60);
constexpr COLORREF kPressedColour = RGB(200, 160, 40);
constexpr COLORREF kNotAvailableColour = RGB(128, 128, 128);
// Differs from the frame colours and from both keys, so a pixel that still has it after a draw is
// one the draw left alone.
constexpr COLORREF kBackground = RGB(10, 20, 30);

// A 32-bit top-down DIB section in a memory DC, filled with one colour.
class PixelSurface {
 public:
  // The bitmap has to be selected before the fill, because a new memory device context holds only
  // a 1 x 1 monochrome bitmap. After that, GDI draws through the device context while Pixel reads
  // the same memory directly.
  PixelSurface(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    void* bits = nullptr;
    m_bitmap.CreateDibSection32(width, height, &bits);
    // The pixel memory belongs to the DIB section, so this pointer is valid only as long as
    // m_bitmap and is never freed on its own.
    m_pixels = static_cast<const BYTE*>(bits);
    m_select = std::make_unique<CScopedSelect>(m_dc, m_bitmap.GetSafeHandle());
    m_dc.FillSolidRect(CRect(0, 0, width, height), fill);
    ::GdiFlush();
  }

  CDC* Dc() { return &m_dc; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // GDI may still hold drawing calls in its batch, so the flush has to come before the memory is
  // read. The coordinates are not checked: x must be below the width and y below the height.
  COLORREF Pixel(int x, int y) const {
    ::GdiFlush();
    // Rows run from the top down with four bytes per pixel and no padding. On a surface 23 pixels
    // wide, pixel (2, 1) starts at byte (1 * 23 + 2) * 4 = 100.
    const BYTE* pixel = m_pixels + (static_cast<size_t>(y) * m_width + x) * 4;
    // The bytes lie in memory as blue, green, red and one unused byte, while RGB takes red first,
    // hence the reversed indexes. The fourth byte is left out, so it cannot make two surfaces
    // differ.
    return RGB(pixel[2], pixel[1], pixel[0]);
  }
  // Surfaces of different size are unequal without any pixel being read, which also keeps the loop
  // inside the other surface's memory.
  bool SameAs(const PixelSurface& other) const {
    if (m_width != other.m_width || m_height != other.m_height) return false;
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        if (Pixel(x, y) != other.Pixel(x, y)) return false;
      }
    }
    return true;
  }

 private:
  int m_width;
  int m_height;
  // Members are destroyed in reverse order: first the selection, then the bitmap, then the device
  // context. Keep this order, since GDI does not delete a bitmap that is still selected into a
  // device context.
  CMemoryDC m_dc{static_cast<HDC>(nullptr)};
  CBitmap m_bitmap;
  const BYTE* m_pixels = nullptr;
  std::unique_ptr<CScopedSelect> m_select;
};

// Colours are compared as text so that a failed check prints them in hexadecimal. A COLORREF keeps
// red in its lowest byte, so the digits read blue, green, red: RGB(220, 60, 60) becomes 0x3C3CDC.
std::string Hex(COLORREF colour) {
  char text[16];
  wsprintfA(text, "0x%06X", static_cast<unsigned>(colour));
  return text;
}

// A 24-bit BMP file whose pixel (x, y) has the colour given.
std::vector<BYTE> BmpFile(int width, int height, const std::function<COLORREF(int, int)>& colour) {
  // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes, and (15 + 3) &
  // ~3 gives 16; the widths 8 and 560 used here give 24 and 1680 with no padding.
  const int stride = (width * 3 + 3) & ~3;
  const DWORD pixelBytes = static_cast<DWORD>(stride * height);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, at byte 14 + 40 = 54. An 8 x 2 picture therefore
  // makes a file of 54 + 48 = 102 bytes.
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + pixelBytes;
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;  // bottom-up
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = pixelBytes;

  // Filling with zeros first also sets the padding at the row ends, which the loops below do not
  // write.
  std::vector<BYTE> bytes(file.bfSize, 0);
  memcpy(bytes.data(), &file, sizeof(file));
  memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
  for (int y = 0; y < height; ++y) {
    // A positive height means the last row is stored first, so y is mirrored: with a height of 3,
    // the top row y = 0 goes to stored row 2.
    BYTE* row = bytes.data() + file.bfOffBits + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const COLORREF value = colour(x, y);
      // 24-bit BMP pixels are stored as blue, green, red.
      row[x * 3 + 0] = GetBValue(value);
      row[x * 3 + 1] = GetGValue(value);
      row[x * 3 + 2] = GetRValue(value);
    }
  }
  return bytes;
}

// A strip from a BMP in memory, with the geometry the image button gives it.
void LoadStrip(CZuBmp& strip, const std::vector<BYTE>& bmp, int width, int height) {
  // The assertions need a function that returns void, and a failing one leaves only this helper,
  // not the test that called it.
  ASSERT_TRUE(strip.m_picture.LoadFromBytes(bmp.data(), static_cast<int>(bmp.size())));
  ASSERT_TRUE(strip.m_picture.HasPicture());
  strip.m_nImageWidth = width;
  strip.m_nImageHeight = height;
  // A strip holds four frames side by side, so 560 pixels give frames of 140 and 8 pixels give
  // frames of 2. The division drops a remainder.
  strip.m_nFrameWidth = width / 4;
}

// One visible top-level window for the whole run, holding each test's windows
// as children: under Wine without a window manager, destroying a visible
// top-level window waits two seconds for the manager's answer.
CWnd* TestStage() {
  // The window is made on the first call and the same pointer is returned afterwards; nothing here
  // destroys it. A window belongs to the thread that creates it, so this has to be called from the
  // thread that runs the tests and pumps their messages.
  static CWnd* stage = [] {
    auto* window = new CWnd;
    window->CreateEx(WS_EX_NOACTIVATE, nullptr, L"Skin controls test", WS_POPUP | WS_VISIBLE,
                     CRect(50, 50, 650, 450), nullptr, 0);
    return window;
  }();
  return stage;
}

// Watches for the picture loader's message boxes from a second thread while
// the UI thread is blocked in one: records each box's text and dismisses it.
class PictureErrorBoxes {
 public:
  // Create this object before the call that may show a box: that call does not return until the
  // box is dismissed, and only this thread dismisses it.
  PictureErrorBoxes() : m_thread([this] { Watch(); }) {}
  // Both loops of Watch test the flag, so the thread comes to its end even if a box is still open.
  // The join keeps it from using members that are about to be destroyed.
  ~PictureErrorBoxes() {
    m_stop = true;
    m_thread.join();
  }
  // The running thread holds this object's address, so the object can be neither copied nor
  // assigned.
  PictureErrorBoxes(const PictureErrorBoxes&) = delete;
  PictureErrorBoxes& operator=(const PictureErrorBoxes&) = delete;

  // Returns a copy made under the lock, because the watching thread may add to the vector at any
  // moment. A box's text is stored before the box is dismissed, so it is present once the blocked
  // call has returned.
  std::vector<std::wstring> Texts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
  }

 private:
  // Called by EnumChildWindows for the children of the box: TRUE goes on to the next child, FALSE
  // ends the search. The result travels through the LPARAM as a pointer to the string in Watch.
  static BOOL CALLBACK FindText(HWND child, LPARAM found) {
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Static") != 0) return TRUE;
    wchar_t text[256] = {};
    // A static control without text, such as one that shows an icon, is passed over. A text longer
    // than 255 characters would be cut off.
    if (::GetWindowTextW(child, text, 256) == 0) return TRUE;
    *reinterpret_cast<std::wstring*>(found) = text;
    return FALSE;
  }

  void Watch() {
    while (!m_stop) {
      // #32770 is the window class of system dialogs, message boxes included. The search covers
      // the whole desktop, so the process id is compared as well: a box with the same caption from
      // another process must not be recorded or closed.
      HWND box = ::FindWindowW(L"#32770", kPictureErrorCaption);
      DWORD process = 0;
      if (box != nullptr) ::GetWindowThreadProcessId(box, &process);
      if (box == nullptr || process != ::GetCurrentProcessId()) {
        ::Sleep(10);
        continue;
      }
      std::wstring text;
      ::EnumChildWindows(box, FindText, reinterpret_cast<LPARAM>(&text));
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The text is stored before the box is told to close, so the test thread finds it as soon
        // as it runs again. The wait further down, until the window is gone, keeps the same box
        // from being recorded twice.
        m_texts.push_back(text);
      }
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      while (!m_stop && ::IsWindow(box)) ::Sleep(10);
    }
  }

  // Atomic because the test's thread sets it while the watching thread reads it without taking the
  // lock.
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<std::wstring> m_texts;
  // Declared last so that the flag, the mutex and the vector are already constructed when the
  // thread starts to run Watch.
  std::thread m_thread;
};

int ScreenPixelsPerInch() {
  return ::GetDeviceCaps(WindowDc().Get(), LOGPIXELSX);
}

// ---------------------------------------------------------------------------
// CPicture

TEST(SkinPicture, CloseStripLoadsWithItsSizeAt96Dpi) {
  ASSERT_EQ(96, ScreenPixelsPerInch()) << "the sizes below hold at 96 DPI";
  CPicture picture;
  ASSERT_TRUE(picture.LoadFromResource(IDR_TEST_CLOSE_STRIP));

  EXPECT_TRUE(picture.HasPicture());
  EXPECT_EQ(92, picture.m_nWidth);
  EXPECT_EQ(23, picture.m_nHeight);
  HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_TEST_CLOSE_STRIP), L"GIF");
  // A null module means the running executable, where the test strips are compiled in. The picture
  // has to report the full byte count of the resource.
  EXPECT_EQ(static_cast<int>(::SizeofResource(nullptr, resource)), picture.m_nDataSize);
}

TEST(SkinPicture, BmpFileUnderTypeGifLoadsAndDraws) {
  CPicture picture;
  ASSERT_TRUE(picture.LoadFromResource(IDR_TEST_BMP_STRIP));
  EXPECT_EQ(16, picture.m_nWidth);
  EXPECT_EQ(4, picture.m_nHeight);

  PixelSurface surface(16, 4, kBackground);
  ASSERT_TRUE(picture.Draw(surface.Dc(), CRect(0, 0, 16, 4)));
  // The frames are 4 pixels wide, so x 1, 5, 10 and 15 fall into frames 0, 1, 2 and 3. The rows
  // differ too, which would show a picture that is drawn only in part.
  EXPECT_EQ(Hex(kNormalColour), Hex(surface.Pixel(1, 0)));
  EXPECT_EQ(Hex(kHoverColour), Hex(surface.Pixel(5, 3)));
  EXPECT_EQ(Hex(kPressedColour), Hex(surface.Pixel(10, 1)));
  EXPECT_EQ(Hex(kNotAvailableColour), Hex(surface.Pixel(15, 2)));
}

TEST(SkinPicture, DrawStretchesThePictureIntoTheRectangle) {
  CPicture picture;
  ASSERT_TRUE(picture.LoadFromResource(IDR_TEST_BMP_STRIP));
  // Twice the size, one pixel in from the corner: frame 0 covers x 1 to 8.
  PixelSurface surface(40, 10, kBackground);
  ASSERT_TRUE(picture.Draw(surface.Dc(), CRect(1, 1, 33, 9)));
  EXPECT_EQ(Hex(kBackground), Hex(surface.Pixel(0, 0)));
  EXPECT_EQ(Hex(kNormalColour), Hex(surface.Pixel(1, 1)));
  EXPECT_EQ(Hex(kNormalColour), Hex(surface.Pixel(8, 8)));
  EXPECT_EQ(Hex(kHoverColour), Hex(surface.Pixel(9, 8)));
  // At twice the size a frame is 8 pixels wide, so frame 3 covers x 25 to 32. The right and bottom
  // edges of the rectangle lie outside it, so x 33 and y 9 keep the background.
  EXPECT_EQ(Hex(kNotAvailableColour), Hex(surface.Pixel(32, 8)));
  EXPECT_EQ(Hex(kBackground), Hex(surface.Pixel(33, 8)));
  EXPECT_EQ(Hex(kBackground), Hex(surface.Pixel(32, 9)));
}

TEST(SkinPicture, MissingResourceShowsFindResourceFailedAndReleasesTheEarlierPicture) {
  CPicture picture;
  ASSERT_TRUE(picture.LoadFromResource(IDR_TEST_CLOSE_STRIP));
  PictureErrorBoxes boxes;

  // The call blocks in its message box until the watcher above dismisses it. The load before it
  // succeeded, so the checks below show that a failed load also drops the picture that was there.
  EXPECT_FALSE(picture.LoadFromResource(IDR_TEST_MISSING));

  // The comparison is exact: one box only, and its text includes the tab at the end.
  EXPECT_EQ(std::vector<std::wstring>{L"FindResource() Failed\t"}, boxes.Texts());
  EXPECT_FALSE(picture.HasPicture());
  EXPECT_EQ(0, picture.m_nWidth);
  EXPECT_EQ(0, picture.m_nHeight);
}

TEST(SkinPicture, DrawWithoutDeviceContextFailsSilently) {
  CPicture picture;
  ASSERT_TRUE(picture.LoadFromResource(IDR_TEST_CLOSE_STRIP));
  PictureErrorBoxes boxes;

  // Two ways to fail are tried: a loaded picture without a device context, and a valid device
  // context without a picture. The check for boxes comes after both, so it covers the two of them.
  EXPECT_FALSE(picture.Draw(nullptr, CRect(0, 0, 92, 23)));
  CPicture empty;
  PixelSurface surface(4, 4, kBackground);
  EXPECT_FALSE(empty.Draw(surface.Dc(), CRect(0, 0, 4, 4)));

  EXPECT_TRUE(boxes.Texts().empty());
}

TEST(SkinPicture, BytesThatAreNoPictureLeaveNoPicture) {
  const BYTE notAPicture[] = "this is neither a GIF nor a BMP file";
  CPicture picture;
  PictureErrorBoxes boxes;

  // The size includes the string's terminating zero. The return value is not looked at; what
  // counts here is the state the call leaves behind.
  picture.LoadFromBytes(notAPicture, sizeof(notAPicture));

  EXPECT_FALSE(picture.HasPicture());
  EXPECT_TRUE(boxes.Texts().empty());
}

// ---------------------------------------------------------------------------
// CZuBmp::DrawFrame

// Every column of the 560-pixel strip has its own colour (no colour key among
// them), so the copied columns can be told apart.
COLORREF ColumnColour(int x) {
  // Red repeats after 256 columns, and green then moves up a step: column 47 is RGB(47, 64, 200),
  // column 303 is RGB(47, 128, 200) and column 559 is RGB(47, 192, 200). Blue stays at 200, so no
  // column can equal the magenta key with its blue of 255.
  return RGB(x % 256, 64 + (x / 256) * 64, 200);
}

// A frame number and the strip column its left edge must come from, which is the frame number
// times 140.
struct FrameColumnsCase {
  int frame;
  int firstColumn;
};

// GoogleTest finds this function by the argument's type and uses it in its messages; without it, a
// case would be printed as raw bytes.
void PrintTo(const FrameColumnsCase& c, std::ostream* out) { *out << "frame " << c.frame; }

class SkinFrameColumns : public testing::TestWithParam<FrameColumnsCase> {};

TEST_P(SkinFrameColumns, FrameTakesItsQuarterOfThe560PixelStrip) {
  const FrameColumnsCase& c = GetParam();
  CZuBmp strip;
  LoadStrip(strip, BmpFile(560, 3, [](int x, int) { return ColumnColour(x); }), 560, 3);
  ASSERT_EQ(140, strip.m_nFrameWidth);
  // Ten columns and one row larger than a frame, so that a draw that goes past the frame's width
  // or height leaves a visible mark.
  PixelSurface target(150, 4, kBackground);

  strip.DrawFrame(target.Dc(), c.frame, kMagentaKey);

  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 140; ++x) {
      // An assertion, not an expectation: the first wrong pixel ends the test instead of up to 420
      // of them filling the log.
      ASSERT_EQ(Hex(ColumnColour(c.firstColumn + x)), Hex(target.Pixel(x, y))) << "x " << x << " y " << y;
    }
    for (int x = 140; x < 150; ++x) {
      ASSERT_EQ(Hex(kBackground), Hex(target.Pixel(x, y))) << "beyond the frame, x " << x;
    }
  }
  for (int x = 0; x < 150; ++x) {
    ASSERT_EQ(Hex(kBackground), Hex(target.Pixel(x, 3))) << "below the strip, x " << x;
  }
}

// The last case ends at column 420 + 139 = 559, the last one of the strip, so the four frames
// cover the strip without a gap or an overlap.
INSTANTIATE_TEST_SUITE_P(SkinFrames, SkinFrameColumns,
                         testing::Values(FrameColumnsCase{0, 0}, FrameColumnsCase{1, 140},
                                         FrameColumnsCase{2, 280}, FrameColumnsCase{3, 420}));

// A key, the colour of one pixel and whether that pixel must reach the target. The near misses
// differ from the key by one step in a single channel, so a comparison with any tolerance, or one
// that skips a channel, fails.
struct KeyCase {
  const char* name;
  COLORREF key;
  COLORREF framePixel;
  bool drawn;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class SkinColourKey : public testing::TestWithParam<KeyCase> {};

TEST_P(SkinColourKey, OnlyTheExactKeyKeepsTheBackground) {
  const KeyCase& c = GetParam();
  // Frame 1 of an 8 x 2 strip: its left pixel is the case's, the rest grey.
  CZuBmp strip;
  LoadStrip(strip,
            BmpFile(8, 2, [&](int x, int y) {
              // Columns 0 and 1 are frame 0 and hold nothing but the key; frame 1 starts at column
              // 2. If the wrong frame were taken, the target's pixel (1, 0) would stay background
              // instead of turning grey.
              return x == 2 && y == 0 ? c.framePixel : x < 2 ? c.key : kNotAvailableColour;
            }),
            8, 2);
  PixelSurface target(2, 2, kBackground);

  strip.DrawFrame(target.Dc(), 1, c.key);

  EXPECT_EQ(Hex(c.drawn ? c.framePixel : kBackground), Hex(target.Pixel(0, 0)));
  // The grey neighbour has to be drawn in every case, so a draw that does nothing at all cannot
  // pass the cases where the background is expected.
  EXPECT_EQ(Hex(kNotAvailableColour), Hex(target.Pixel(1, 0)));
}

// The case names become the ends of the test names, so they have to be unique and free of spaces
// and punctuation such as hyphens.
INSTANTIATE_TEST_SUITE_P(
    SkinKeys, SkinColourKey,
    testing::Values(KeyCase{"BlueExact", kBlueKey, RGB(0, 0, 255), false},
                    KeyCase{"BlueRedPlusOne", kBlueKey, RGB(1, 0, 255), true},
                    KeyCase{"BlueGreenPlusOne", kBlueKey, RGB(0, 1, 255), true},
                    KeyCase{"BlueBlueMinusOne", kBlueKey, RGB(0, 0, 254), true},
                    KeyCase{"MagentaExact", kMagentaKey, RGB(255, 0, 255), false},
                    KeyCase{"MagentaRedMinusOne", kMagentaKey, RGB(254, 0, 255), true},
                    KeyCase{"MagentaGreenPlusOne", kMagentaKey, RGB(255, 1, 255), true},
                    KeyCase{"MagentaBlueMinusOne", kMagentaKey, RGB(255, 0, 254), true},
                    KeyCase{"BlackIsNoKey", kMagentaKey, RGB(0, 0, 0), true}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(SkinBitmapView, StripWithoutPictureDrawsItsBlankFrame) {
  CZuBmp strip;
  // With no picture loaded, the geometry is set by hand: the strip still has frames 2 x 2 pixels
  // in size.
  strip.m_nImageWidth = 8;
  strip.m_nImageHeight = 2;
  strip.m_nFrameWidth = 2;
  PixelSurface target(3, 2, kBackground);

  strip.DrawFrame(target.Dc(), 0, kMagentaKey);

  // The blank frame is black, and black is not the key, so it is copied over the background.
  // Column 2 lies beyond the frame's width of 2 and is left alone.
  EXPECT_EQ(Hex(RGB(0, 0, 0)), Hex(target.Pixel(1, 1)));
  EXPECT_EQ(Hex(kBackground), Hex(target.Pixel(2, 1)));
}

// ---------------------------------------------------------------------------
// CZuButton

constexpr UINT kButtonId = 1007;
// The fill of a surface that is about to receive a screen copy. It matches none of the expected
// colours, so pixels that were not copied cannot pass for good ones.
constexpr COLORREF kUnread = RGB(250, 0, 250);

// The button's state, for the tests to read.
class ObservedButton : public CZuButton {
 public:
  using CZuButton::m_bHover;
  using CZuButton::m_bTracking;
  using CZuButton::m_rcPlacement;

  // Wine keeps no UI state (WM_QUERYUISTATE answers 0 whatever it was told,
  // and keyboard cues always show): the test answers for the system, as
  // Windows does after a click while it hides keyboard cues.
  LRESULT m_uiState = 0;

 protected:
  // Answers for the system with the value that ShowKeyboardCues stored, so the button's own code
  // meets the UI state the test has chosen.
  LRESULT OnQueryUiState(WPARAM, LPARAM) { return m_uiState; }

  DECLARE_MESSAGE_MAP()
};

// Messages are looked up here first and then in the map of CZuButton, so only this one answer is
// replaced and the rest of the button runs unchanged.
BEGIN_MESSAGE_MAP(ObservedButton, CZuButton)
  ON_MESSAGE(WM_QUERYUISTATE, &ObservedButton::OnQueryUiState)
END_MESSAGE_MAP()

// A top-level window holding one owner-drawn image button; counts its clicks.
class ButtonHost : public CWnd {
 public:
  // The button starts as 100 x 100 pixels with its corner at (30, 40). The tests rely on that
  // corner, since SetImage changes the size and must leave the position as it is.
  ButtonHost() {
    CreateEx(0, nullptr, L"Skin button test", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210),
             TestStage(), 0);
    button.Create(L"", WS_VISIBLE | BS_OWNERDRAW, CRect(30, 40, 130, 140), this, kButtonId);
  }
  // Both windows are destroyed here, the child first, while the button object and this class's
  // handlers still exist. The members themselves go only after this body has run.
  ~ButtonHost() override {
    button.DestroyWindow();
    DestroyWindow();
  }

  // The button's rectangle in this window's client coordinates.
  CRect ButtonRect() const {
    CRect rect;
    button.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
  }

  // Draws the button into `surface` the way the system asks for it: the
  // parent's WM_DRAWITEM, reflected to the button.
  void DrawButton(PixelSurface& surface, bool selected) { DrawButton(surface, selected ? ODS_SELECTED : 0u); }
  void DrawButton(PixelSurface& surface, UINT itemState) {
    // The request is what the system would send to the parent of an owner-drawn button.
    // SendMessage returns only after it has been handled, so the surface can be read straight
    // afterwards.
    DRAWITEMSTRUCT request{};
    request.CtlType = ODT_BUTTON;
    request.CtlID = kButtonId;
    request.itemAction = ODA_DRAWENTIRE;
    request.itemState = itemState;
    request.hwndItem = button.GetSafeHwnd();
    // The button draws into the memory surface instead of its own window, so the result does not
    // depend on what is on screen.
    request.hDC = surface.Dc()->GetSafeHdc();
    button.GetClientRect(&request.rcItem);
    SendMessage(WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&request));
  }

  // This window's pixels under the button, as they are on screen.
  std::unique_ptr<PixelSurface> CaptureButton() {
    // The area follows the button's present size, 23 x 23 once the close strip is set. Reading
    // through the parent's device context gives the button's drawing together with what the parent
    // painted under the keyed pixels.
    const CRect area = ButtonRect();
    auto surface = std::make_unique<PixelSurface>(area.Width(), area.Height(), kUnread);
    const WindowDc window(m_hWnd);
    ::BitBlt(surface->Dc()->GetSafeHdc(), 0, 0, area.Width(), area.Height(), window.Get(), area.left, area.top,
             SRCCOPY);
    return surface;
  }

  // Keyboard cues shown or hidden, as the system tells a window.
  void ShowKeyboardCues(bool shown) {
    // The stored answer changes before the message goes out, so a button that asks for its UI
    // state while handling the message gets the new value. The flag means hidden, so cues are
    // shown by clearing it and hidden by setting it.
    button.m_uiState = shown ? 0 : UISF_HIDEFOCUS;
    button.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(shown ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS), 0);
  }

  ObservedButton button;
  int clicks = 0;

 protected:
  // Runs for the BN_CLICKED notification that the button sends to its parent, so the count shows
  // what the launcher's dialog would get, not what the button saw of the mouse or keyboard.
  void OnButtonClicked() { ++clicks; }
  // Gives the pixels under the button a known colour, which is what must show through wherever a
  // frame has the key colour. TRUE tells the system that the background is done.
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, kBackground);
    return TRUE;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonHost, CWnd)
  ON_BN_CLICKED(kButtonId, &ButtonHost::OnButtonClicked)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(SkinImageButton, SetImageSizesTheButtonToOneFrameAndKeepsItsCorner) {
  ButtonHost host;
  ASSERT_NE(nullptr, host.button.GetSafeHwnd());

  host.button.SetImage(IDR_TEST_CLOSE_STRIP, kBlueKey);
  // A frame of the 92 x 23 strip is 92 / 4 = 23 pixels wide, so the right edge is 30 + 23 = 53 and
  // the bottom edge 40 + 23 = 63. The placement kept in the button has to agree with the real
  // window.
  EXPECT_EQ(CRect(30, 40, 53, 63), host.ButtonRect());
  EXPECT_EQ(CRect(30, 40, 53, 63), CRect(host.button.m_rcPlacement));

  // A second picture replaces the first; the corner stays.
  host.button.SetImage(IDR_TEST_STRIP_102, kMagentaKey);
  EXPECT_EQ(CRect(30, 40, 55, 50), host.ButtonRect()) << "102 / 4 = 25 pixels wide";
}

TEST(SkinImageButton, StripOf102PixelsGivesFramesOf25AndNeverShowsItsLastColumns) {
  ButtonHost host;
  host.button.SetImage(IDR_TEST_STRIP_102, kMagentaKey);
  // Selects frame 3, columns 75 to 99, which lies right beside the two yellow columns 100 and 101.
  // A frame that was one pixel too wide or too far right would bring yellow into the picture.
  host.button.m_bDisabledLook = TRUE;
  PixelSurface surface(30, 10, kBackground);

  host.DrawButton(surface, false);

  for (int x = 0; x < 25; ++x) {
    ASSERT_EQ(Hex(kNotAvailableColour), Hex(surface.Pixel(x, 5))) << "x " << x;
  }
  for (int x = 25; x < 30; ++x) {
    ASSERT_EQ(Hex(kBackground), Hex(surface.Pixel(x, 5))) << "x " << x;
  }
}

TEST(SkinImageButton, PictureThatCannotBeLoadedLeavesAnEmptyButton) {
  ButtonHost host;
  PictureErrorBoxes boxes;

  host.button.SetImage(IDR_TEST_MISSING, kBlueKey);

  EXPECT_EQ(std::vector<std::wstring>{L"FindResource() Failed\t"}, boxes.Texts());
  // With no picture the frame has no width and no height, so the button shrinks to nothing at its
  // corner instead of keeping its first size of 100 x 100.
  EXPECT_EQ(CRect(30, 40, 30, 40), host.ButtonRect());
}

struct PrecedenceCase {
  const char* name;
  // A BOOL and not a bool, so that a case can pass 2: only the value 1 selects the frame for not
  // available, while 2 is drawn as if the button were available.
  BOOL disabledLook;
  bool selected;
  bool hover;
  COLORREF expected;
};

void PrintTo(const PrecedenceCase& c, std::ostream* out) { *out << c.name; }

class SkinButtonFrame : public testing::TestWithParam<PrecedenceCase> {};

// The order the cases fix is: the not available look first, then pressed, then hover, then normal.
TEST_P(SkinButtonFrame, DrawShowsTheFrameOfHighestPrecedence) {
  const PrecedenceCase& c = GetParam();
  ButtonHost host;
  host.button.SetImage(IDR_TEST_CLOSE_STRIP, kBlueKey);
  // The hover state is set through the message that the system would send, so the test needs no
  // real pointer and does not wait for the hover time.
  host.button.SendMessage(c.hover ? WM_MOUSEHOVER : WM_MOUSELEAVE);
  host.button.m_bDisabledLook = c.disabledLook;
  PixelSurface surface(23, 23, kBackground);

  host.DrawButton(surface, c.selected);

  EXPECT_EQ(Hex(c.expected), Hex(surface.Pixel(12, 12)));
  // The frame's blue corner block is the key: the background stays there.
  EXPECT_EQ(Hex(kBackground), Hex(surface.Pixel(2, 2)));
  // The keyed block covers x and y from 0 to 3, so (4, 4) is the first pixel on the diagonal that
  // belongs to the frame again. Together with (2, 2) it shows that no more than the block is left
  // out.
  EXPECT_EQ(Hex(c.expected), Hex(surface.Pixel(4, 4)));
}

INSTANTIATE_TEST_SUITE_P(
    SkinPrecedence, SkinButtonFrame,
    testing::Values(PrecedenceCase{"Normal", FALSE, false, false, kNormalColour},
                    PrecedenceCase{"Hover", FALSE, false, true, kHoverColour},
                    PrecedenceCase{"PressedOverHover", FALSE, true, true, kPressedColour},
                    PrecedenceCase{"Pressed", FALSE, true, false, kPressedColour},
                    PrecedenceCase{"NotAvailableOverHover", TRUE, false, true, kNotAvailableColour},
                    PrecedenceCase{"NotAvailableOverPressed", TRUE, true, true, kNotAvailableColour},
                    PrecedenceCase{"NotAvailable", TRUE, false, false, kNotAvailableColour},
                    PrecedenceCase{"OnlyOneIsTheNotAvailableLook", 2, false, true, kHoverColour}),
    [](const testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.name); });

struct ClickCase {
  const char* name;
  // Unlike the drawing, which tests for exactly 1, the press is swallowed for any value other than
  // zero, so 2 gives a button that looks available and does not click.
  BOOL disabledLook;
  bool space;  // pressed with Space, else with the left button
  int clicks;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class SkinButtonClick : public testing::TestWithParam<ClickCase> {};

TEST_P(SkinButtonClick, NotAvailableLookSwallowsThePress) {
  const ClickCase& c = GetParam();
  ButtonHost host;
  host.button.SetImage(IDR_TEST_CLOSE_STRIP, kBlueKey);
  host.button.m_bDisabledLook = c.disabledLook;
  // The look is not the system's disabled state: the window stays enabled and still gets its
  // input, so it is the button's own handling that has to stop the press.
  ASSERT_TRUE(host.button.IsWindowEnabled());

  // A button control reports its click on the release, so both halves of the press are sent. The
  // mouse point (10, 10) lies inside the 23 x 23 button for both messages; a release outside would
  // not count as a click.
  if (c.space) {
    host.button.SendMessage(WM_KEYDOWN, VK_SPACE, 0x00390001);
    host.button.SendMessage(WM_KEYUP, VK_SPACE, 0xC0390001);
  } else {
    host.button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    host.button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  }
  PumpPending();

  EXPECT_EQ(c.clicks, host.clicks);
}

INSTANTIATE_TEST_SUITE_P(SkinClicks, SkinButtonClick,
                         testing::Values(ClickCase{"Available", FALSE, false, 1},
                                         ClickCase{"NotAvailable", TRUE, false, 0},
                                         ClickCase{"AnyNonZeroLook", 2, false, 0},
                                         ClickCase{"SpaceWhenAvailable", FALSE, true, 1},
                                         ClickCase{"SpaceWhenNotAvailable", TRUE, true, 0},
                                         ClickCase{"SpaceWithAnyNonZeroLook", 2, true, 0}),
                         [](const testing::TestParamInfo<ClickCase>& info) {
                           return std::string(info.param.name);
                         });

// The focus cue: a dotted ring one pixel inside the button's edge, black
// where x + y is even and white where it is odd.
enum class Cue { kShown, kAbsent };

// Visits each ring pixel once: the rows at the top and bottom include the corners, and the sides
// start one pixel further in. For 23 x 23 that is 2 * 21 + 2 * 19 = 80 pixels.
Cue FocusCueOf(const PixelSurface& surface, int width, int height) {
  int dots = 0;
  int ring = 0;
  auto look = [&](int x, int y) {
    ++ring;
    // At (1, 1) the sum is 2, so black is expected; at (2, 1) it is 3, so white is.
    if (surface.Pixel(x, y) == ((x + y) % 2 == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255))) ++dots;
  };
  for (int x = 1; x < width - 1; ++x) {
    look(x, 1);
    look(x, height - 2);
  }
  for (int y = 2; y < height - 2; ++y) {
    look(1, y);
    look(width - 2, y);
  }
  // A ring drawn in part is an error in itself, so the answer has to be all or nothing. This works
  // because neither the background nor a frame colour is black or white: without the cue, no pixel
  // matches by chance.
  EXPECT_TRUE(dots == 0 || dots == ring) << dots << " of the ring's " << ring << " pixels are dots";
  return dots == ring ? Cue::kShown : Cue::kAbsent;
}

struct FocusCueCase {
  const char* name;
  // The ODS flags of the draw request. They say whether the button has the focus or is pressed,
  // separately from the UI state in the next field.
  UINT itemState;
  bool keyboardCues;  // the window's UI state shows focus cues
  Cue cue;
};

void PrintTo(const FocusCueCase& c, std::ostream* out) { *out << c.name; }

class SkinButtonFocusCue : public testing::TestWithParam<FocusCueCase> {};

TEST_P(SkinButtonFocusCue, CueShowsOnlyForTheKeyboardFocus) {
  const FocusCueCase& c = GetParam();
  ButtonHost host;
  host.button.SetImage(IDR_TEST_CLOSE_STRIP, kBlueKey);
  // The UI state has to be set before the draw, because the draw request of these cases carries no
  // flag for hidden cues.
  host.ShowKeyboardCues(c.keyboardCues);
  PixelSurface surface(23, 23, kBackground);

  host.DrawButton(surface, c.itemState);

  EXPECT_EQ(c.cue, FocusCueOf(surface, 23, 23));
  // Over the frame, inside the ring, the frame is drawn as ever.
  const COLORREF frame = (c.itemState & ODS_SELECTED) ? kPressedColour : kNormalColour;
  EXPECT_EQ(Hex(frame), Hex(surface.Pixel(12, 12)));
  EXPECT_EQ(Hex(kBackground), Hex(surface.Pixel(0, 0))) << "the keyed corner outside the ring";
}

// Four cases are decided by the flags of the request. In the last one the flags ask for the cue,
// and only the window's UI state keeps it away.
INSTANTIATE_TEST_SUITE_P(
    SkinFocusCues, SkinButtonFocusCue,
    testing::Values(FocusCueCase{"Focused", ODS_FOCUS, true, Cue::kShown},
                    FocusCueCase{"FocusedAndPressed", ODS_FOCUS | ODS_SELECTED, true, Cue::kShown},
                    FocusCueCase{"NotFocused", 0, true, Cue::kAbsent},
                    FocusCueCase{"FocusedWithoutFocusRect", ODS_FOCUS | ODS_NOFOCUSRECT, true, Cue::kAbsent},
                    FocusCueCase{"FocusedWhileCuesHidden", ODS_FOCUS, false, Cue::kAbsent}),
    [](const testing::TestParamInfo<FocusCueCase>& info) { return std::string(info.param.name); });

// On screen: the cue comes with the focus and goes with it (the parent
// repaints what lies under the keyed corners), stays away while the window
// hides keyboard cues and comes when they are shown again.
TEST(SkinImageButton, FocusCueFollowsTheFocusAndTheKeyboardCues) {
  ButtonHost host;
  host.button.SetImage(IDR_TEST_CLOSE_STRIP, kBlueKey);
  host.ShowKeyboardCues(true);
  // Parent and button are painted at once, so the picture taken next is a settled state without
  // focus. It is the reference for the comparison after the focus has left.
  host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpPending();
  const std::unique_ptr<PixelSurface> unfocused = host.CaptureButton();
  ASSERT_EQ(Cue::kAbsent, FocusCueOf(*unfocused, 23, 23));
  ASSERT_EQ(Hex(kBackground), Hex(unfocused->Pixel(1, 1)));

  host.button.SetFocus();
  PumpPending();
  ASSERT_EQ(host.button.GetSafeHwnd(), ::GetFocus());
  EXPECT_EQ(Cue::kShown, FocusCueOf(*host.CaptureButton(), 23, 23)) << "focused";

  // The focus moves to the parent, a window that does exist, so the button gets its ordinary
  // notice of losing it.
  host.SetFocus();
  PumpPending();
  const std::unique_ptr<PixelSurface> left = host.CaptureButton();
  EXPECT_EQ(Cue::kAbsent, FocusCueOf(*left, 23, 23)) << "the focus went elsewhere";
  // The ring crosses the keyed corner block, where the button itself draws nothing. Old dots there
  // go away only if the parent paints that area again, so the whole picture is compared and not
  // just the ring.
  EXPECT_TRUE(left->SameAs(*unfocused)) << "no dot is left on the keyed corners";

  // The cues are hidden while the button is without focus, so the next step shows a focus that
  // arrives under hidden cues.
  host.ShowKeyboardCues(false);
  host.button.SetFocus();
  PumpPending();
  EXPECT_EQ(Cue::kAbsent, FocusCueOf(*host.CaptureButton(), 23, 23)) << "focused while cues are hidden";

  // The focus does not move here: the button has to repaint because of the change of UI state
  // alone.
  host.ShowKeyboardCues(true);
  PumpPending();
  EXPECT_EQ(Cue::kShown, FocusCueOf(*host.CaptureButton(), 23, 23)) << "cues shown again";
}

TEST(SkinImageButton, PointerRestingOnTheButtonShowsHoverUntilItLeaves) {
  ButtonHost host;
  host.button.SetImage(IDR_TEST_CLOSE_STRIP, kBlueKey);
  PumpPending();
  CRect button;
  // Screen coordinates, which are also what SetCursorPos takes.
  host.button.GetWindowRect(&button);

  // From outside onto the button, so that the pointer surely moves.
  ::SetCursorPos(button.right + 150, button.bottom + 150);
  PumpPending();
  ::SetCursorPos(button.left + 10, button.top + 10);
  // The system reports a resting pointer only after its hover time, so the messages are pumped
  // until the flag changes.
  ASSERT_TRUE(PumpUntil([&] { return host.button.m_bHover != FALSE; }))
      << "no hover notification after the pointer came to rest on the button";
  // The hover notification does not end the tracking: the button still waits for the pointer to
  // leave, and only that sets both flags back.
  EXPECT_NE(FALSE, host.button.m_bTracking);

  ::SetCursorPos(button.right + 150, button.bottom + 150);
  ASSERT_TRUE(PumpUntil([&] { return host.button.m_bHover == FALSE; }))
      << "no leave notification after the pointer left";
  EXPECT_EQ(FALSE, host.button.m_bTracking);
}

// The launcher's "remember me" box: a CZuButton without a picture on an
// auto check box. The system draws and toggles it; of the image button only
// the erase override and the hover tracking apply.
TEST(SkinImageButton, CheckBoxWithoutPictureTogglesKeepsItsBackgroundAndTracksHover) {
  ButtonHost host;
  ObservedButton box;
  // The id differs from that of the host's own button, so clicks on the box do not reach the
  // host's click handler. The box is 13 x 13 pixels.
  ASSERT_TRUE(box.Create(L"", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(150, 40, 163, 53), &host, kButtonId + 1));
  PumpPending();

  EXPECT_EQ(BST_UNCHECKED, box.GetCheck());
  // BM_CLICK acts as a press and a release together and is handled before SendMessage returns, so
  // the new state can be read at once.
  box.SendMessage(BM_CLICK);
  EXPECT_EQ(BST_CHECKED, box.GetCheck()) << "the system's check box behaviour";
  box.SendMessage(BM_CLICK);
  EXPECT_EQ(BST_UNCHECKED, box.GetCheck());
  EXPECT_EQ(CRect(150, 40, 163, 53), [&] {
    CRect rect;
    box.GetWindowRect(&rect);
    host.ScreenToClient(&rect);
    return rect;
  }()) << "no picture: the box keeps its size";

  PixelSurface surface(13, 13, kBackground);
  // The erase message is sent with a memory device context that is already filled. The control
  // must answer TRUE, which means the background is done, and yet paint nothing into it.
  EXPECT_EQ(TRUE, box.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()->GetSafeHdc())));
  EXPECT_EQ(Hex(kBackground), Hex(surface.Pixel(6, 6))) << "what lies under the box stays";

  CRect rect;
  box.GetWindowRect(&rect);
  ::SetCursorPos(rect.right + 150, rect.bottom + 150);
  PumpPending();
  ::SetCursorPos(rect.left + 5, rect.top + 5);
  ASSERT_TRUE(PumpUntil([&] { return box.m_bHover != FALSE; })) << "no hover on the check box";
  ::SetCursorPos(rect.right + 150, rect.bottom + 150);
  ASSERT_TRUE(PumpUntil([&] { return box.m_bHover == FALSE; })) << "no leave from the check box";
  // The host's destructor destroys only its own button and itself, so this child is destroyed here
  // while both objects still exist.
  box.DestroyWindow();
}

// ---------------------------------------------------------------------------
// CZuStatic

constexpr COLORREF kDialogBackground = RGB(30, 90, 160);
// Differs from the dialog's background and from the white text, so if it is found after a repaint,
// old pixels have survived.
constexpr COLORREF kMarker = RGB(250, 0, 0);
constexpr int kStaticId = 1034;
const CRect kStaticRect(20, 20, 140, 40);

// A parent that paints its own background and colours its static texts the
// way the launcher dialog does: transparent, over a hollow brush.
class TextHost : public CWnd {
 public:
  // The host keeps only a reference and destroys the control's window in its destructor. The text
  // object therefore has to be created before the host and outlive it, as in the tests below.
  explicit TextHost(CStatic& text) : m_text(text) {
    CreateEx(0, nullptr, L"Skin text test", WS_CHILD | WS_VISIBLE, CRect(10, 250, 210, 330),
             TestStage(), 0);
    // The text is aligned to the right, so a shorter one does not cover the left part of a longer
    // one: that is where traces of 100% would remain beside 5%.
    m_text.Create(L"", WS_VISIBLE | SS_RIGHT, kStaticRect, this, kStaticId);
    RepaintAll();
  }
  ~TextHost() override {
    m_text.DestroyWindow();
    DestroyWindow();
  }

  void RepaintAll() {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
  }

  // The parent's pixels under the text control, as they are on screen.
  std::unique_ptr<PixelSurface> CaptureTextArea() {
    auto surface = std::make_unique<PixelSurface>(kStaticRect.Width(), kStaticRect.Height(), kMarker);
    const WindowDc window(m_hWnd);
    ::BitBlt(surface->Dc()->GetSafeHdc(), 0, 0, kStaticRect.Width(), kStaticRect.Height(), window.Get(),
             kStaticRect.left, kStaticRect.top, SRCCOPY);
    return surface;
  }

  // Paints over the text's left end on the parent's own device context.
  void MarkTextArea() {
    // The mark is made behind the control's back: no message tells it, so it stays until someone
    // paints the area again. It is 6 pixels wide at the left end, away from the short text at the
    // right.
    const WindowDc window(m_hWnd);
    CDC dc(window.Get());
    dc.FillSolidRect(CRect(kStaticRect.left, kStaticRect.top, kStaticRect.left + 6, kStaticRect.bottom),
                     kMarker);
  }

 protected:
  // The parent also paints the area under the text, which is the only thing that can remove old
  // letters there, since the control gets no background brush of its own.
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, kDialogBackground);
    return TRUE;
  }
  // With the hollow brush and the transparent mode the static paints only its letters, over
  // whatever was there before. This is why a plain static leaves the old text visible.
  HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  }

  DECLARE_MESSAGE_MAP()

 private:
  CStatic& m_text;
};

BEGIN_MESSAGE_MAP(TextHost, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

bool HasColour(const PixelSurface& surface, COLORREF colour) {
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.Pixel(x, y) == colour) return true;
    }
  }
  return false;
}

// The plain static is the counterpart that must leave a trace. It proves that the tests can see
// one, so the result for CZuStatic means something.
struct TextCase {
  const char* name;
  bool transparentStatic;  // CZuStatic, else a plain static
  bool traceRemains;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class SkinTextChange : public testing::TestWithParam<TextCase> {
 protected:
  std::unique_ptr<CStatic> MakeText() const {
    if (GetParam().transparentStatic) return std::make_unique<CZuStatic>();
    return std::make_unique<CStatic>();
  }
};

TEST_P(SkinTextChange, ShorterTextLeavesNoTraceOfTheLonger) {
  std::unique_ptr<CStatic> text = MakeText();
  TextHost host(*text);
  text->SetWindowText(L"100%");
  PumpPending();
  std::unique_ptr<PixelSurface> longer = host.CaptureTextArea();

  // The repaint happens within the text change: no message runs before the
  // pixels are read.
  text->SetWindowText(L"5%");
  std::unique_ptr<PixelSurface> after = host.CaptureTextArea();
  // A full repaint with the short text still set gives the picture as it should be. Whatever the
  // earlier capture shows beyond it is left over from the longer text.
  host.RepaintAll();
  std::unique_ptr<PixelSurface> clean = host.CaptureTextArea();

  // If both texts looked alike on screen, the comparison below would say nothing, so this is
  // checked first.
  ASSERT_FALSE(longer->SameAs(*clean)) << "the longer text must show somewhere the shorter does not";
  EXPECT_EQ(GetParam().traceRemains, !after->SameAs(*clean));
}

TEST_P(SkinTextChange, SameTextAgainRepaintsTheParentUnderTheControl) {
  std::unique_ptr<CStatic> text = MakeText();
  TextHost host(*text);
  text->SetWindowText(L"5%");
  PumpPending();
  host.MarkTextArea();
  ASSERT_TRUE(HasColour(*host.CaptureTextArea(), kMarker));

  // The text does not change, so a control that skipped its repaint for an equal text would leave
  // the mark in place.
  text->SetWindowText(L"5%");

  EXPECT_EQ(GetParam().traceRemains, HasColour(*host.CaptureTextArea(), kMarker));
}

INSTANTIATE_TEST_SUITE_P(SkinStatics, SkinTextChange,
                         testing::Values(TextCase{"PlainStaticKeepsTheOldPixels", false, true},
                                         TextCase{"TransparentStatic", true, false}),
                         [](const testing::TestParamInfo<TextCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// CWeb

constexpr int kBannerId = 1000;

using win_test::DebugOutputCapture;

// The system's WebBrowser control behind a probe that keeps the persisted
// state its container hands it: the class is registered for this process
// only, and each instance forwards everything to a real WebBrowser control.
std::vector<std::vector<BYTE>> g_loadedStates;

// Only calls on these two interfaces pass through the probe. For other interfaces the container
// gets the control's own pointer, and calls or queries made on that one do not come back here.
class StateProbe final : public framework::ComObject<IOleObject, IPersistStreamInit> {
 public:
  explicit StateProbe(framework::ComPtr<IOleObject> control) : m_control(std::move(control)) {
    // This interface may stay empty; QueryInterface checks for that and then lets the control
    // answer for itself.
    m_control.As(&m_persist);
  }

  // IUnknown: the probe's own two interfaces, the control's for the rest.
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    // IUnknown is reached through both bases, and COM requires that a query for it gives the same
    // pointer each time, so it is taken from the IOleObject side here.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) {
      *result = static_cast<IOleObject*>(this);
    } else if (IsEqualIID(iid, IID_IPersistStreamInit) && m_persist) {
      *result = static_cast<IPersistStreamInit*>(this);
    } else {
      // The control has already counted the reference it hands out, so the probe must not add one
      // to its own count.
      return m_control->QueryInterface(iid, result);
    }
    AddRef();
    return S_OK;
  }

  // IOleObject, forwarded.
  STDMETHODIMP SetClientSite(IOleClientSite* site) override { return m_control->SetClientSite(site); }
  STDMETHODIMP GetClientSite(IOleClientSite** site) override { return m_control->GetClientSite(site); }
  STDMETHODIMP SetHostNames(LPCOLESTR app, LPCOLESTR object) override {
    return m_control->SetHostNames(app, object);
  }
  STDMETHODIMP Close(DWORD option) override { return m_control->Close(option); }
  STDMETHODIMP SetMoniker(DWORD which, IMoniker* moniker) override {
    return m_control->SetMoniker(which, moniker);
  }
  STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override {
    return m_control->GetMoniker(assign, which, moniker);
  }
  STDMETHODIMP InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override {
    return m_control->InitFromData(data, creation, reserved);
  }
  STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject** data) override {
    return m_control->GetClipboardData(reserved, data);
  }
  STDMETHODIMP DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                      LPCRECT rect) override {
    return m_control->DoVerb(verb, msg, site, index, parent, rect);
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override { return m_control->EnumVerbs(verbs); }
  STDMETHODIMP Update() override { return m_control->Update(); }
  STDMETHODIMP IsUpToDate() override { return m_control->IsUpToDate(); }
  STDMETHODIMP GetUserClassID(CLSID* classId) override { return m_control->GetUserClassID(classId); }
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override {
    return m_control->GetUserType(form, type);
  }
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override { return m_control->SetExtent(aspect, size); }
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override { return m_control->GetExtent(aspect, size); }
  STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override {
    return m_control->Advise(sink, connection);
  }
  STDMETHODIMP Unadvise(DWORD connection) override { return m_control->Unadvise(connection); }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override { return m_control->EnumAdvise(advise); }
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override {
    return m_control->GetMiscStatus(aspect, status);
  }
  STDMETHODIMP SetColorScheme(LOGPALETTE* palette) override { return m_control->SetColorScheme(palette); }

  // IPersistStreamInit: Load keeps the stream's bytes, then hands the
  // stream on from its start.
  STDMETHODIMP GetClassID(CLSID* classId) override { return m_persist->GetClassID(classId); }
  STDMETHODIMP IsDirty() override { return m_persist->IsDirty(); }
  STDMETHODIMP Load(IStream* stream) override {
    std::vector<BYTE> bytes;
    BYTE chunk[256];
    ULONG got = 0;
    // The end of the stream shows as a successful read of zero bytes. A state of 160 bytes fits
    // into the first chunk, and the second read then ends the loop.
    while (SUCCEEDED(stream->Read(chunk, sizeof(chunk), &got)) && got > 0) {
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    g_loadedStates.push_back(bytes);
    // Copying has moved the stream to its end; without going back, the control would find nothing
    // left to load.
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    return m_persist->Load(stream);
  }
  STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override { return m_persist->Save(stream, clearDirty); }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override { return m_persist->GetSizeMax(size); }
  STDMETHODIMP InitNew() override { return m_persist->InitNew(); }

 private:
  // Private, so the probe can be neither placed on the stack nor deleted from outside: it goes
  // when its last reference is released.
  ~StateProbe() override = default;

  framework::ComPtr<IOleObject> m_control;
  framework::ComPtr<IPersistStreamInit> m_persist;
};

// Lives on the test's stack.
class StateProbeFactory final : public framework::ScopedComObject<IClassFactory> {
 public:
  // Holds the real class object, so that CreateInstance can still make real controls while this
  // factory is registered under the same class id.
  explicit StateProbeFactory(framework::ComPtr<IClassFactory> system) : m_system(std::move(system)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *result = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    // An outer object would need a control built for aggregation. The probe is not, so it answers
    // with COM's standard code for this.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    framework::ComPtr<IOleObject> control;
    HRESULT hr = m_system->CreateInstance(nullptr, IID_IOleObject,
                                          reinterpret_cast<void**>(control.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return hr;
    // A new probe starts with one reference, which belongs to this method. QueryInterface adds the
    // caller's, and Release then drops the first; if the query fails, the same Release destroys
    // the probe.
    StateProbe* probe = new StateProbe(std::move(control));
    hr = probe->QueryInterface(iid, result);
    probe->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  framework::ComPtr<IClassFactory> m_system;
};

// OLE with the control container, and the probing WebBrowser class.
class SkinWeb : public testing::Test {
 protected:
  void SetUp() override {
    // The list is global, so the states that an earlier test recorded have to go before a new one
    // counts them.
    g_loadedStates.clear();
    ASSERT_TRUE(AfxEnableControlContainer());
    // The system's class object is fetched before the probe's is registered. In the other order
    // this lookup could return the probe's factory, which would then end up calling itself.
    framework::ComPtr<IClassFactory> system;
    ASSERT_EQ(S_OK, ::CoGetClassObject(kWebBrowserClassId, CLSCTX_INPROC_SERVER, nullptr,
                                       IID_IClassFactory,
                                       reinterpret_cast<void**>(system.ReleaseAndGetAddressOf())));
    m_factory = std::make_unique<StateProbeFactory>(std::move(system));
    ASSERT_EQ(S_OK, ::CoRegisterClassObject(kWebBrowserClassId, m_factory.get(), CLSCTX_INPROC_SERVER,
                                            REGCLS_MULTIPLEUSE, &m_registration));
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when an assertion in SetUp has failed, so the registration may
    // be missing. The class is revoked before the factory is destroyed, because COM uses the
    // factory until then.
    if (m_registration != 0) ::CoRevokeClassObject(m_registration);
    m_factory.reset();
    AfxShutdownControlContainer();
  }

 private:
  std::unique_ptr<StateProbeFactory> m_factory;
  DWORD m_registration = 0;
};

// The banner page's control as the launcher's template declares it, and its
// persisted state: 160 bytes whose head carries the extent in HIMETRIC
// (18256 x 4101), the rest zero, with no address.
std::vector<DWORD> BannerTemplate() {
  // Builds the template in memory, so these tests need only the banner control and not the
  // launcher's whole dialog. Positions and sizes are in dialog units, not pixels.
  DialogTemplate dialogTemplate;
  dialogTemplate.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
  dialogTemplate.font = framework::ShellDialogFont();
  dialogTemplate.cx = 540;
  dialogTemplate.cy = 250;
  DialogItemTemplate banner;
  // A class id in braces in place of a window class marks the item as a control to be hosted. It
  // has to name the class that the fixture registers its probe for.
  banner.window_class = NameOrOrdinal::Name(u"{8856F961-340A-11D0-A96B-00C04FD705A2}");
  banner.id = kBannerId;
  banner.style = WS_CHILD | WS_VISIBLE;
  banner.x = 126;
  banner.y = 123;
  banner.cx = 394;
  banner.cy = 113;
  dialogTemplate.items.push_back(banner);
  // The result is kept as DWORDs because Windows expects a dialog template to be aligned to four
  // bytes.
  return framework::WriteAlignedTemplate(dialogTemplate);
}

std::vector<BYTE> BannerState() {
  std::vector<BYTE> state(160, 0);
  // The two extents take bytes 8 to 15. A HIMETRIC unit is a hundredth of a millimetre, so at 96
  // DPI the width is 18256 * 96 / 2540, about 690 pixels, and the height 4101 * 96 / 2540, about
  // 155.
  const DWORD head[] = {0, 0x4C, 18256, 4101};
  memcpy(state.data(), head, sizeof(head));
  return state;
}

class BannerDialog : public CDialog {
 public:
  CWeb m_webBanner;

 protected:
  // Ties the member to the control that the dialog made from its template, matched by the id, so
  // the tests can use m_webBanner as soon as the dialog exists.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kBannerId, m_webBanner); }
};

// Creates the dialog inside the test stage from the banner template.
bool CreateBannerDialog(BannerDialog& dialog, const std::vector<DWORD>& dialogTemplate) {
  // The stored state has to be set before the dialog is created, since the control loads it while
  // the dialog is being made. The record names the control by its id.
  dialog.SetDialogInit({{kBannerId, framework::kOccLoadFromStream, BannerState()}});
  return dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), TestStage(),
                               dialogTemplate.size() * sizeof(DWORD)) != FALSE;
}

TEST_F(SkinWeb, TemplateControlGetsItsStateUnchangedAndNavigateReachesTheServer) {
  PageServer server;
  ASSERT_NE(0, server.Port());
  const std::vector<DWORD> dialogTemplate = BannerTemplate();
  BannerDialog dialog;
  ASSERT_TRUE(CreateBannerDialog(dialog, dialogTemplate));
  framework::ControlSite* site = dialog.m_webBanner.GetControlSite();
  ASSERT_NE(nullptr, site) << "DDX_Control bound the hosted control";
  ASSERT_EQ(S_OK, site->CreationResult());
  // Exactly one load with the same 160 bytes: a state that was skipped, cut short or loaded twice
  // would fail here.
  EXPECT_EQ(std::vector<std::vector<BYTE>>{BannerState()}, g_loadedStates);

  DebugOutputCapture debug;
  const std::wstring address = server.Address(L"/banner.aspx");
  EXPECT_TRUE(NavigateTo(dialog.m_webBanner, address.c_str()));

  // Checked before any messages are pumped, so the line must come from the call itself and not
  // from the page's arrival.
  EXPECT_EQ(1u, debug.Count(L"Web Navigate: " + address)) << "logged as soon as the control took it";
  // The control fetches the page while messages are being handled, so the test has to pump them
  // until the request shows up at the server.
  ASSERT_TRUE(PumpUntil([&] { return !server.RequestLines().empty(); }))
      << "the page request never reached the server";
  EXPECT_EQ("GET /banner.aspx HTTP/1.1", server.RequestLines().front());
}

// Template 102's own dialog initialisation data: the two web browser
// controls' stored states, 160 bytes each with their extents, reach the
// controls unchanged when the dialog is made from the resource as start-up
// reads it.
TEST_F(SkinWeb, TheLauncherTemplateHandsBothControlsTheirStoredState) {
  framework::DialogResource resource;
  // The module is the running test executable, which therefore has to contain the launcher's
  // dialog template together with its initialisation data.
  ASSERT_TRUE(framework::LoadDialogResource(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_VERADOVAZEZEV_DIALOG),
                                            resource));
  const std::vector<DialogInitRecord>& records = resource.init;
  // This has to end the test on failure, because the loop below indexes both records.
  ASSERT_EQ(records.size(), 2u);
  struct Expected {
    WORD id;
    DWORD cx, cy;
  };
  const Expected expected[] = {{IDC_WEB_BANNER, 18256, 4101}, {IDC_WEB_NEWS, 18256, 2408}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(records[i].control_id, expected[i].id);
    EXPECT_EQ(records[i].message, framework::kOccLoadFromStream);
    // The size is settled before the copy below reads bytes 8 to 15 of the record.
    ASSERT_EQ(records[i].data.size(), 160u);
    DWORD extent[2] = {};
    memcpy(extent, records[i].data.data() + 8, sizeof extent);
    EXPECT_EQ(extent[0], expected[i].cx) << "HIMETRIC width";
    EXPECT_EQ(extent[1], expected[i].cy) << "HIMETRIC height";
  }

  CDialog dialog(resource);
  dialog.SetCreateHidden(true);
  ASSERT_TRUE(dialog.CreateModeless(TestStage()));
  // The record list is compared with what the probes received, so this also fails if the two
  // states are swapped between the controls.
  EXPECT_EQ(g_loadedStates, (std::vector<std::vector<BYTE>>{records[0].data, records[1].data}))
      << "each control loads its own state, in template order";
  dialog.DestroyWindow();
}

TEST_F(SkinWeb, NavigatingTwiceRequestsThePageTwiceAndLogsTwice) {
  PageServer server;
  const std::vector<DWORD> dialogTemplate = BannerTemplate();
  BannerDialog dialog;
  ASSERT_TRUE(CreateBannerDialog(dialog, dialogTemplate));
  DebugOutputCapture debug;
  const std::wstring address = server.Address(L"/news.aspx");

  ASSERT_TRUE(NavigateTo(dialog.m_webBanner, address.c_str()));
  // The first request must have arrived before the second navigation starts; otherwise the new
  // navigation could replace the old one before it sent anything.
  ASSERT_TRUE(PumpUntil([&] { return server.RequestLines().size() >= 1; }));
  ASSERT_TRUE(NavigateTo(dialog.m_webBanner, address.c_str()));
  ASSERT_TRUE(PumpUntil([&] { return server.RequestLines().size() >= 2; }));

  EXPECT_EQ(2u, debug.Count(L"Web Navigate: " + address));
  EXPECT_EQ((std::vector<std::string>{"GET /news.aspx HTTP/1.1", "GET /news.aspx HTTP/1.1"}),
            server.RequestLines());
}

TEST_F(SkinWeb, RefusedNavigationIsNotLogged) {
  DebugOutputCapture debug;
  // Never attached to a window or a control, so the navigation has nothing to run on. It has to
  // report failure, write no log line and give no document.
  CWeb unbound;

  EXPECT_FALSE(NavigateTo(unbound, L"http://127.0.0.1:9/never"));
  EXPECT_EQ(0u, debug.Count(L"Web Navigate: http://127.0.0.1:9/never"));
  EXPECT_FALSE(unbound.GetDocumentDispatch());
}

TEST_F(SkinWeb, CreateHostsTheWebBrowserWithoutPersistedState) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), TestStage(), 0));
  CWeb web;

  // No template is involved here, so there is no stored state to hand over, and the list of loaded
  // states has to stay empty.
  ASSERT_TRUE(web.Create(nullptr, L"", WS_VISIBLE, CRect(10, 10, 210, 110), &host, 77));

  EXPECT_EQ(77, web.GetDlgCtrlID());
  ASSERT_NE(nullptr, web.GetControlSite());
  framework::ComPtr<IDispatch> control;
  EXPECT_EQ(S_OK, web.GetControlSite()->QueryControl(&control));
  EXPECT_TRUE(g_loadedStates.empty());
  // The child goes before its parent, while both objects still exist.
  web.DestroyWindow();
  host.DestroyWindow();
}

// Fakes of the page objects for the scroll-bar handling. Each derives from
// IDispatch and declares the methods of the HTML interface it stands for in
// the interface's order, up to the one the handling calls; only those have
// real bodies. The handling must call nothing beyond them.
struct HtmlDocumentMethods : IDispatch {
  // Calls through an interface pointer pick a method by its place in the table, so the order here
  // is what makes the fake work. Seven methods come from IUnknown and IDispatch and two stand
  // before get_body, which puts it in slot 9.
  virtual HRESULT STDMETHODCALLTYPE get_Script(IDispatch** script) = 0;  // IHTMLDocument
  virtual HRESULT STDMETHODCALLTYPE get_all(IHTMLElementCollection** all) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** body) = 0;
};

// The same holds here: 28 methods stand between the seven inherited ones and put_scroll, which
// puts it in slot 35. If a line were removed or moved, the call would land in another method.
struct HtmlBodyMethods : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE put_background(BSTR) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_background(BSTR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_bgProperties(BSTR) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_bgProperties(BSTR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_leftMargin(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_leftMargin(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_topMargin(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_topMargin(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_rightMargin(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_rightMargin(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_bottomMargin(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_bottomMargin(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_noWrap(VARIANT_BOOL) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_noWrap(VARIANT_BOOL*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_bgColor(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_bgColor(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_text(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_text(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_link(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_link(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_vLink(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_vLink(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_aLink(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_aLink(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_onload(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_onload(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_onunload(VARIANT) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_onunload(VARIANT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_scroll(BSTR value) = 0;
};

// The table slot of a virtual method, read from its member pointer (the
// Itanium C++ ABI that GCC uses: 1 + the slot's byte offset).
template <typename Method>
ptrdiff_t SlotOf(Method method) {
  // A member pointer is larger than this value; only its first word is copied, which holds the
  // offset. With 8-byte pointers the pointer to get_body starts with 73, and (73 - 1) / 8 = 9.
  ptrdiff_t value = 0;
  memcpy(&value, &method, sizeof(value));
  return (value - 1) / static_cast<ptrdiff_t>(sizeof(void*));
}

// The IDispatch part of the fakes: never called by the handling. The fakes
// live on the test's stack and count their references from the test's own.
template <typename Base>
class FakeDispatch : public framework::ScopedComObject<Base> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

// Fills a slot of the table with a method that only reports failure. The parameter has no name
// because it is not used, but its type must match for the override to compile.
#define FAKE_METHOD(name, type) \
  STDMETHODIMP name(type) override { return E_NOTIMPL; }

class FakeBody final : public FakeDispatch<HtmlBodyMethods> {
 public:
  // Decides whether the object also answers for IHTMLBodyElement. With false it is an element of a
  // page whose body is of some other kind.
  explicit FakeBody(bool isBodyElement) : m_isBodyElement(isBodyElement) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    *result = nullptr;
    // The fake claims to be an IHTMLElement, yet its table continues with the methods of the body
    // interface. Code that holds it as an element may therefore use only the inherited methods,
    // such as QueryInterface and Release.
    const bool element = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
                         IsEqualIID(iid, IID_IHTMLElement);
    if (!element && !(m_isBodyElement && IsEqualIID(iid, IID_IHTMLBodyElement))) return E_NOINTERFACE;
    *result = static_cast<HtmlBodyMethods*>(this);
    AddRef();
    return S_OK;
  }
  FAKE_METHOD(put_background, BSTR)
  FAKE_METHOD(get_background, BSTR*)
  FAKE_METHOD(put_bgProperties, BSTR)
  FAKE_METHOD(get_bgProperties, BSTR*)
  FAKE_METHOD(put_leftMargin, VARIANT)
  FAKE_METHOD(get_leftMargin, VARIANT*)
  FAKE_METHOD(put_topMargin, VARIANT)
  FAKE_METHOD(get_topMargin, VARIANT*)
  FAKE_METHOD(put_rightMargin, VARIANT)
  FAKE_METHOD(get_rightMargin, VARIANT*)
  FAKE_METHOD(put_bottomMargin, VARIANT)
  FAKE_METHOD(get_bottomMargin, VARIANT*)
  FAKE_METHOD(put_noWrap, VARIANT_BOOL)
  FAKE_METHOD(get_noWrap, VARIANT_BOOL*)
  FAKE_METHOD(put_bgColor, VARIANT)
  FAKE_METHOD(get_bgColor, VARIANT*)
  FAKE_METHOD(put_text, VARIANT)
  FAKE_METHOD(get_text, VARIANT*)
  FAKE_METHOD(put_link, VARIANT)
  FAKE_METHOD(get_link, VARIANT*)
  FAKE_METHOD(put_vLink, VARIANT)
  FAKE_METHOD(get_vLink, VARIANT*)
  FAKE_METHOD(put_aLink, VARIANT)
  FAKE_METHOD(get_aLink, VARIANT*)
  FAKE_METHOD(put_onload, VARIANT)
  FAKE_METHOD(get_onload, VARIANT*)
  FAKE_METHOD(put_onunload, VARIANT)
  FAKE_METHOD(get_onunload, VARIANT*)
  STDMETHODIMP put_scroll(BSTR value) override {
    // A null BSTR stands for an empty string in COM, while building a std::wstring from a null
    // pointer is undefined, hence the replacement. The text is copied, since the caller keeps
    // ownership of the BSTR.
    scrollValues.emplace_back(value ? value : L"");
    return S_OK;
  }

  // One entry for each call, in order, so a test sees both what was set and how often.
  std::vector<std::wstring> scrollValues;

 private:
  bool m_isBodyElement;
};

class FakeDocument final : public FakeDispatch<HtmlDocumentMethods> {
 public:
  // The document does not own the body: the pointer may be null, and otherwise the body has to
  // outlive the document.
  FakeDocument(bool isHtml, HRESULT bodyResult, FakeBody* body)
      : m_isHtml(isHtml), m_bodyResult(bodyResult), m_body(body) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    *result = nullptr;
    const bool plain = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch);
    // Without the HTML flag the object is a plain IDispatch, like the document of something that
    // is not a web page.
    if (!plain && !(m_isHtml && IsEqualIID(iid, IID_IHTMLDocument2))) return E_NOINTERFACE;
    *result = static_cast<HtmlDocumentMethods*>(this);
    AddRef();
    return S_OK;
  }
  FAKE_METHOD(get_Script, IDispatch**)
  FAKE_METHOD(get_all, IHTMLElementCollection**)
  STDMETHODIMP get_body(IHTMLElement** body) override {
    *body = nullptr;
    // Two different outcomes without a body: an error code, or, further down, success with a null
    // pointer. The caller has to test for both.
    if (FAILED(m_bodyResult)) return m_bodyResult;
    if (m_body != nullptr) {
      // A pointer returned through COM carries a reference that the receiver has to release. The
      // test compares the count afterwards, so a forgotten release shows.
      m_body->AddRef();
      *body = reinterpret_cast<IHTMLElement*>(static_cast<HtmlBodyMethods*>(m_body));
    }
    return S_OK;
  }

 private:
  bool m_isHtml;
  HRESULT m_bodyResult;
  FakeBody* m_body;
};

#undef FAKE_METHOD

TEST(SkinWebScrollBars, FakesSitInTheSlotsOfTheInterfacesTheyStandFor) {
  // Compares the fakes with the system header's interfaces. If this fails, the cases below call
  // the wrong methods, so look here first.
  EXPECT_EQ(SlotOf(&IHTMLDocument2::get_body), SlotOf(&HtmlDocumentMethods::get_body));
  EXPECT_EQ(SlotOf(&IHTMLBodyElement::put_scroll), SlotOf(&HtmlBodyMethods::put_scroll));
}

// The fields follow the path of the handling: document, call for the body, body present, right
// kind of body. The last one is both the expected return value and whether the scroll setting is
// made.
struct ScrollCase {
  const char* name;
  bool isHtml;
  HRESULT bodyResult;
  bool hasBody;
  bool isBodyElement;
  bool hidden;
};

void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }

class SkinWebScrollBarCases : public testing::TestWithParam<ScrollCase> {};

TEST_P(SkinWebScrollBarCases, BodyScrollBecomesNoOnlyForAnHtmlBody) {
  const ScrollCase& c = GetParam();
  // The body exists in every case, even when the document does not hand it out, so its list can be
  // checked for staying empty.
  FakeBody body(c.isBodyElement);
  FakeDocument document(c.isHtml, c.bodyResult, c.hasBody ? &body : nullptr);

  EXPECT_EQ(c.hidden, HideBodyScrollBars(&document));

  // Success means one single call with the value no; every other case must leave the body
  // untouched.
  EXPECT_EQ(c.hidden ? std::vector<std::wstring>{L"no"} : std::vector<std::wstring>{}, body.scrollValues);
  // The count starts at one for the test's own reference, so any other number means a reference
  // was kept or released once too often.
  EXPECT_EQ(1u, document.References()) << "every reference taken was released";
  EXPECT_EQ(1u, body.References()) << "every reference taken was released";
}

// After the good case, each one breaks a different step: the document's interface, the call for
// the body, the body pointer and the body's interface.
INSTANTIATE_TEST_SUITE_P(
    SkinWebScrollBars, SkinWebScrollBarCases,
    testing::Values(ScrollCase{"HtmlBody", true, S_OK, true, true, true},
                    ScrollCase{"NotAnHtmlDocument", false, S_OK, true, true, false},
                    ScrollCase{"BodyRefused", true, E_FAIL, true, true, false},
                    ScrollCase{"NoBodyYet", true, S_OK, false, true, false},
                    ScrollCase{"BodyIsNoBodyElement", true, S_OK, true, false, false}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

// A null document is a valid argument here: the answer is false and nothing is called on it.
TEST(SkinWebScrollBars, NoDocumentDoesNothing) { EXPECT_FALSE(HideBodyScrollBars(nullptr)); }

}  // namespace
