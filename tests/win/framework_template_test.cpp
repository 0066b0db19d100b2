// Dialog templates and dialog initialisation data as data: both template
// forms read, the extended form written back, hostile inputs refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/dialog_init_win.h"
#include "framework/dialog_template_win.h"

namespace {

std::vector<BYTE> AsBytes(const std::vector<DWORD>& words) {
  std::vector<BYTE> bytes(words.size() * sizeof(DWORD));
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

framework::DialogTemplate SampleTemplate() {
  framework::DialogTemplate dialogTemplate;
  dialogTemplate.helpId = 5;
  dialogTemplate.exStyle = WS_EX_APPWINDOW;
  dialogTemplate.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  dialogTemplate.x = -3;
  dialogTemplate.y = 4;
  dialogTemplate.cx = 533;
  dialogTemplate.cy = 439;
  dialogTemplate.menu = framework::NameOrOrdinal::Ordinal(7);
  dialogTemplate.title = L"Title";
  dialogTemplate.pointSize = 8;
  dialogTemplate.weight = FW_BOLD;
  dialogTemplate.italic = 1;
  dialogTemplate.charset = 0x81;
  dialogTemplate.faceName = L"MS Sans Serif";
  framework::DialogTemplateItem edit;
  edit.windowClass = framework::NameOrOrdinal::Ordinal(framework::kEditClass);
  edit.id = 1016;
  edit.x = 443;
  edit.y = 318;
  edit.cx = 78;
  edit.cy = 12;
  edit.exStyle = WS_EX_CLIENTEDGE;
  framework::DialogTemplateItem browser;
  browser.windowClass = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";
  browser.title = L"";
  browser.id = 1000;
  browser.extraData = {1, 2, 3};
  dialogTemplate.items = {edit, browser};
  return dialogTemplate;
}

TEST(FrameworkTemplate, ExtendedTemplateRoundTrips) {
  const framework::DialogTemplate original = SampleTemplate();
  const std::vector<BYTE> bytes = AsBytes(framework::WriteDialogTemplate(original));

  framework::DialogTemplate read;
  ASSERT_TRUE(framework::ReadDialogTemplate(bytes.data(), bytes.size(), &read));

  EXPECT_TRUE(read.extended);
  EXPECT_EQ(original.helpId, read.helpId);
  EXPECT_EQ(original.exStyle, read.exStyle);
  EXPECT_EQ(original.style, read.style);
  EXPECT_EQ(-3, read.x);
  EXPECT_EQ(439, read.cy);
  EXPECT_EQ(7, read.menu.ordinal);
  EXPECT_EQ(L"Title", read.title);
  EXPECT_EQ(FW_BOLD, read.weight);
  EXPECT_EQ(1, read.italic);
  EXPECT_EQ(0x81, read.charset);
  EXPECT_EQ(L"MS Sans Serif", read.faceName);
  ASSERT_EQ(2u, read.items.size());
  EXPECT_EQ(framework::kEditClass, read.items[0].windowClass.ordinal);
  EXPECT_EQ(1016u, read.items[0].id);
  EXPECT_EQ(static_cast<DWORD>(WS_EX_CLIENTEDGE), read.items[0].exStyle);
  EXPECT_EQ(L"{8856F961-340A-11D0-A96B-00C04FD705A2}", read.items[1].windowClass.name);
  EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), read.items[1].extraData);
}

// A classic template, laid out by hand: style, no font, one button.
TEST(FrameworkTemplate, ClassicTemplateIsRead) {
  std::vector<WORD> words = {
      LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0,  // style, extended style
      1, 1, 2, 30, 40,                           // one item, x, y, cx, cy
      0, 0, L'T', 0,                             // no menu, default class, title "T"
      0,                                         // align the item to 4 bytes
      LOWORD(WS_CHILD), HIWORD(WS_CHILD), 0, 0,  // item style, extended style
      5, 6, 20, 10, 42,                          // x, y, cx, cy, id (16 bits)
      0xFFFF, 0x0080, L'O', L'K', 0, 0,          // Button, "OK", no extra data
  };
  framework::DialogTemplate read;
  ASSERT_TRUE(framework::ReadDialogTemplate(words.data(), words.size() * 2, &read));

  EXPECT_FALSE(read.extended);
  EXPECT_EQ(static_cast<DWORD>(WS_POPUP), read.style);
  EXPECT_EQ(L"T", read.title);
  EXPECT_TRUE(read.faceName.empty()) << "no DS_SETFONT";
  ASSERT_EQ(1u, read.items.size());
  EXPECT_EQ(42u, read.items[0].id);
  EXPECT_EQ(framework::kButtonClass, read.items[0].windowClass.ordinal);
  EXPECT_EQ(L"OK", read.items[0].title.name);
}

// An extended template without a font whose one static has the ordinal 0 as
// its title (0xFFFF, 0): 32 bytes of header, 36 of item, 68 in all. Written
// back, it must keep every byte, the title's ordinal included.
TEST(FrameworkTemplate, OrdinalZeroTitleSurvivesTheRewrite) {
  const std::vector<WORD> words = {
      1, 0xFFFF, 0, 0, 0, 0, LOWORD(WS_POPUP), HIWORD(WS_POPUP),  // help id, ex style, style
      1, 0, 0, 100, 50,                                            // one item, x, y, cx, cy
      0, 0, 0,                                                     // no menu, class, title
      0, 0, 0, 0, LOWORD(WS_CHILD | SS_ICON), HIWORD(WS_CHILD | SS_ICON),
      1, 2, 32, 32, 1019, 0,                                       // x, y, cx, cy, id
      0xFFFF, 0x0082, 0xFFFF, 0x0000, 0,                           // Static, ordinal 0, no data
      0,                                                           // the end's padding
  };
  std::vector<BYTE> bytes(words.size() * sizeof(WORD));
  std::memcpy(bytes.data(), words.data(), bytes.size());
  ASSERT_EQ(68u, bytes.size());

  framework::DialogTemplate read;
  ASSERT_TRUE(framework::ReadDialogTemplate(bytes.data(), bytes.size(), &read));
  ASSERT_EQ(1u, read.items.size());
  EXPECT_TRUE(read.items[0].title.IsOrdinal());
  EXPECT_EQ(bytes, AsBytes(framework::WriteDialogTemplate(read)));
}

TEST(FrameworkTemplate, TruncatedTemplatesAreRefused) {
  const std::vector<BYTE> bytes = AsBytes(framework::WriteDialogTemplate(SampleTemplate()));
  framework::DialogTemplate read;
  // Every cut inside the last item's fields fails; the whole one succeeds.
  for (size_t size : {size_t{0}, size_t{3}, size_t{26}, size_t{60}, bytes.size() - 6}) {
    EXPECT_FALSE(framework::ReadDialogTemplate(bytes.data(), size, &read)) << "size " << size;
  }
  EXPECT_TRUE(framework::ReadDialogTemplate(bytes.data(), bytes.size(), &read));
}

TEST(FrameworkTemplate, UnterminatedStringIsRefused) {
  // An extended header whose title never ends.
  std::vector<WORD> words = {1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L'a', L'b', L'c'};
  framework::DialogTemplate read;
  EXPECT_FALSE(framework::ReadDialogTemplate(words.data(), words.size() * 2, &read));
}

TEST(FrameworkDialogInit, RecordsRoundTripAndEndAtZero) {
  const std::vector<framework::DialogInitRecord> records = {
      {1000, framework::kOccLoadFromStream, std::vector<BYTE>(160, 0x5A)},
      {1008, CB_ADDSTRING, {'E', 'n', 0}},
      {1001, framework::kOccInitNew, {}},
  };
  std::vector<BYTE> bytes = framework::WriteDialogInit(records);
  EXPECT_EQ(8u + 160 + 8 + 3 + 8 + 2, bytes.size());
  bytes.push_back(0xEE);  // after the end: ignored

  std::vector<framework::DialogInitRecord> read;
  ASSERT_TRUE(framework::ReadDialogInit(bytes.data(), bytes.size(), &read));
  ASSERT_EQ(3u, read.size());
  EXPECT_EQ(1000, read[0].controlId);
  EXPECT_EQ(framework::kOccLoadFromStream, read[0].message);
  EXPECT_EQ(records[0].data, read[0].data);
  EXPECT_EQ(records[1].data, read[1].data);
  EXPECT_TRUE(read[2].data.empty());
}

TEST(FrameworkDialogInit, ALengthBeyondTheEndIsRefused) {
  // Control 1000, message 0x376, length 160, but only 4 bytes follow.
  const BYTE bytes[] = {0xE8, 0x03, 0x76, 0x03, 0xA0, 0x00, 0x00, 0x00, 1, 2, 3, 4};
  std::vector<framework::DialogInitRecord> read;
  EXPECT_FALSE(framework::ReadDialogInit(bytes, sizeof(bytes), &read));
  EXPECT_FALSE(framework::ReadDialogInit(bytes, 5, &read)) << "a header cut short";
}

}  // namespace
