#include "base/dialog_template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

NameOrOrdinal Ordinal(uint16_t value) { return NameOrOrdinal::Ordinal(value); }
NameOrOrdinal Name(const std::u16string& text) { return NameOrOrdinal::Name(text); }

// Reads the first `length` of `bytes` from a heap block of exactly that size,
// so that the address sanitizer reports any read past the end.
bool ReadExactCopy(const std::vector<uint8_t>& bytes, size_t length, DialogTemplate& result) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[length]);
  for (size_t i = 0; i < length; ++i) copy[i] = bytes[i];
  return ReadDialogTemplate(copy.get(), length, result);
}

std::vector<uint8_t> Encode(const DialogTemplate& dialog) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(WriteDialogTemplate(dialog, bytes));
  return bytes;
}

// An extended template written out byte by byte, so that the offsets are
// pinned independently of the writer. Its padding holds 0xEE, which the
// reader must skip whatever it holds.
const std::vector<uint8_t> kExtendedBytes = {
    0x01, 0x00, 0xFF, 0xFF,                          // version 1, extended signature
    0x78, 0x56, 0x34, 0x12,                          // help id
    0x00, 0x00, 0x04, 0x00,                          // extended style WS_EX_APPWINDOW
    0x40, 0x00, 0x00, 0x90,                          // style WS_POPUP | WS_VISIBLE | DS_SETFONT
    0x02, 0x00,                                      // two items
    0xFE, 0xFF, 0x05, 0x00, 0x15, 0x02, 0xB7, 0x01,  // x -2, y 5, cx 533, cy 439
    0xFF, 0xFF, 0x65, 0x00,                          // offset 26: menu, ordinal 101
    'A',  0x00, 'b',  0x00, 0x00, 0x00,              // class "Ab"
    0x00, 0x00,                                      // empty title
    0x09, 0x00, 0xBC, 0x02, 0x01, 0xCC,              // 9 points, weight 700, italic, charset 204
    'M',  0x00, 'S',  0x00, 0x00, 0x00,              // face "MS"
    0xEE, 0xEE,                                      // padding to offset 52
    // First item, at offset 52.
    0x07, 0x00, 0x00, 0x00,                          // help id
    0x20, 0x00, 0x00, 0x00,                          // extended style
    0x80, 0x00, 0x01, 0x50,                          // style
    0xBB, 0x01, 0x3E, 0x01, 0x4E, 0x00, 0x0C, 0x00,  // 443, 318, 78 x 12
    0xF8, 0x03, 0x00, 0x00,                          // id 1016
    0xFF, 0xFF, 0x81, 0x00,                          // class: edit ordinal
    0x00, 0x00,                                      // empty title
    0x01, 0x00, 0xAB,                                // one byte of extra data, ends at 85
    0xEE, 0xEE, 0xEE,                                // padding to offset 88
    // Second item, at offset 88.
    0x00, 0x00, 0x00, 0x00,                          // help id
    0x00, 0x00, 0x00, 0x00,                          // extended style
    0x0E, 0x08, 0x00, 0x50,                          // style with 0x800
    0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x0D, 0x00,  // 0, 0, 15 x 13
    0x45, 0x23, 0x01, 0x00,                          // id 0x12345: all 32 bits count
    'S',  0x00, 't',  0x00, 0x00, 0x00,              // class "St"
    0xFF, 0xFF, 0xB7, 0x00,                          // title: ordinal 183
    0x00, 0x00,                                      // no extra data
};

// A classic template, byte by byte.
const std::vector<uint8_t> kClassicBytes = {
    0x40, 0x00, 0xC8, 0x80,                          // style, DS_SETFONT among it
    0x00, 0x00, 0x00, 0x00,                          // extended style
    0x01, 0x00,                                      // one item
    0x0A, 0x00, 0x14, 0x00, 0x64, 0x00, 0x32, 0x00,  // 10, 20, 100 x 50
    0x00, 0x00,                                      // offset 18: no menu
    'C',  0x00, 0x00, 0x00,                          // class "C"
    'T',  0x00, 0x00, 0x00,                          // title "T"
    0x0A, 0x00, 'X',  0x00, 0x00, 0x00,              // 10 points, face "X"
    0x00, 0x00,                                      // padding to offset 36
    0x00, 0x00, 0x00, 0x50,                          // item style
    0x00, 0x02, 0x00, 0x00,                          // item extended style
    0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,  // 1, 2, 3 x 4
    0xFF, 0xFF,                                      // 16-bit id 0xFFFF
    0xFF, 0xFF, 0x82, 0x00,                          // class: static ordinal
    'H',  0x00, 'i',  0x00, 0x00, 0x00,              // title "Hi"
    0x02, 0x00, 0x11, 0x22,                          // two bytes of extra data
};

void ExpectSameName(const NameOrOrdinal& expected, const NameOrOrdinal& actual) {
  EXPECT_EQ(actual.is_ordinal, expected.is_ordinal);
  EXPECT_EQ(actual.ordinal, expected.ordinal);
  EXPECT_EQ(actual.text, expected.text);
}

void ExpectSameTemplate(const DialogTemplate& expected, const DialogTemplate& actual) {
  EXPECT_EQ(actual.form, expected.form);
  EXPECT_EQ(actual.help_id, expected.help_id);
  EXPECT_EQ(actual.extended_style, expected.extended_style);
  EXPECT_EQ(actual.style, expected.style);
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.cx, expected.cx);
  EXPECT_EQ(actual.cy, expected.cy);
  ExpectSameName(expected.menu, actual.menu);
  ExpectSameName(expected.window_class, actual.window_class);
  EXPECT_EQ(actual.title, expected.title);
  EXPECT_EQ(actual.font.point_size, expected.font.point_size);
  EXPECT_EQ(actual.font.weight, expected.font.weight);
  EXPECT_EQ(actual.font.italic, expected.font.italic);
  EXPECT_EQ(actual.font.charset, expected.font.charset);
  EXPECT_EQ(actual.font.face, expected.font.face);
  ASSERT_EQ(actual.items.size(), expected.items.size());
  for (size_t i = 0; i < expected.items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const DialogItemTemplate& want = expected.items[i];
    const DialogItemTemplate& got = actual.items[i];
    EXPECT_EQ(got.help_id, want.help_id);
    EXPECT_EQ(got.extended_style, want.extended_style);
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(got.id, want.id);
    ExpectSameName(want.window_class, got.window_class);
    ExpectSameName(want.title, got.title);
    EXPECT_EQ(got.extra_data, want.extra_data);
  }
}

DialogItemTemplate Item(uint32_t id, NameOrOrdinal window_class, NameOrOrdinal title,
                        std::vector<uint8_t> extra_data = {}) {
  DialogItemTemplate item;
  item.style = 0x50000000;
  item.x = static_cast<int16_t>(id % 100);
  item.y = static_cast<int16_t>(id % 37);
  item.cx = 40;
  item.cy = -9;  // the sizes are signed
  item.id = id;
  item.window_class = std::move(window_class);
  item.title = std::move(title);
  item.extra_data = std::move(extra_data);
  return item;
}

DialogTemplate Template(DialogTemplateForm form, uint32_t style) {
  DialogTemplate dialog;
  dialog.form = form;
  dialog.help_id = form == DialogTemplateForm::kExtended ? 77u : 0u;
  dialog.extended_style = 0x00040000;
  dialog.style = style;
  dialog.x = 3;
  dialog.y = 4;
  dialog.cx = 533;
  dialog.cy = 439;
  if ((style & kDialogStyleSetFont) != 0) {
    dialog.font.point_size = 10;
    if (form == DialogTemplateForm::kExtended) {
      dialog.font.weight = 700;
      dialog.font.italic = 1;
      dialog.font.charset = 0;
    } else {
      dialog.font.weight = 0;
      dialog.font.italic = 0;
    }
    dialog.font.face = u"MS Sans Serif";
  }
  return dialog;
}

void SetItems(DialogTemplate& dialog, std::vector<DialogItemTemplate> items) {
  if (dialog.form == DialogTemplateForm::kClassic) {
    for (DialogItemTemplate& item : items) {
      item.help_id = 0;
      item.id &= 0xFFFF;
    }
  } else {
    for (DialogItemTemplate& item : items) item.help_id = item.id * 3;
  }
  dialog.items = std::move(items);
}

TEST(DialogTemplateCodec, ReadsEveryFieldOfAnExtendedTemplate) {
  DialogTemplate dialog;
  ASSERT_TRUE(ReadExactCopy(kExtendedBytes, kExtendedBytes.size(), dialog));

  DialogTemplate expected;
  expected.form = DialogTemplateForm::kExtended;
  expected.help_id = 0x12345678;
  expected.extended_style = 0x00040000;
  expected.style = 0x90000040;
  expected.x = -2;
  expected.y = 5;
  expected.cx = 533;
  expected.cy = 439;
  expected.menu = Ordinal(101);
  expected.window_class = Name(u"Ab");
  expected.title = u"";
  expected.font.point_size = 9;
  expected.font.weight = 700;
  expected.font.italic = 1;
  expected.font.charset = 204;
  expected.font.face = u"MS";
  DialogItemTemplate edit;
  edit.help_id = 7;
  edit.extended_style = 0x20;
  edit.style = 0x50010080;
  edit.x = 443;
  edit.y = 318;
  edit.cx = 78;
  edit.cy = 12;
  edit.id = 1016;
  edit.window_class = Ordinal(0x81);
  edit.title = Name(u"");
  edit.extra_data = {0xAB};
  DialogItemTemplate picture;
  picture.style = 0x5000080E;
  picture.cx = 15;
  picture.cy = 13;
  picture.id = 0x12345;
  picture.window_class = Name(u"St");
  picture.title = Ordinal(183);
  expected.items = {edit, picture};
  ExpectSameTemplate(expected, dialog);
  EXPECT_TRUE(dialog.HasMenu());
}

TEST(DialogTemplateCodec, ReadsAClassicTemplateAtItsOwnOffsets) {
  DialogTemplate dialog;
  ASSERT_TRUE(ReadExactCopy(kClassicBytes, kClassicBytes.size(), dialog));

  DialogTemplate expected;
  expected.form = DialogTemplateForm::kClassic;
  expected.style = 0x80C80040;
  expected.x = 10;
  expected.y = 20;
  expected.cx = 100;
  expected.cy = 50;
  expected.window_class = Name(u"C");
  expected.title = u"T";
  // The classic font has only a point size and a face.
  expected.font.point_size = 10;
  expected.font.face = u"X";
  DialogItemTemplate label;
  label.style = 0x50000000;
  label.extended_style = 0x200;
  label.x = 1;
  label.y = 2;
  label.cx = 3;
  label.cy = 4;
  label.id = 0xFFFF;
  label.window_class = Ordinal(0x82);
  label.title = Name(u"Hi");
  label.extra_data = {0x11, 0x22};
  expected.items = {label};
  ExpectSameTemplate(expected, dialog);
  EXPECT_FALSE(dialog.HasMenu());
}

struct RoundTripCase {
  const char* name;
  DialogTemplate dialog;
};

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  for (DialogTemplateForm form : {DialogTemplateForm::kExtended, DialogTemplateForm::kClassic}) {
    const bool extended = form == DialogTemplateForm::kExtended;
    {
      DialogTemplate dialog = Template(form, 0x90000040);
      SetItems(dialog, {Item(1, Ordinal(0x80), Name(u"OK"))});
      cases.push_back({extended ? "extended, no menu, no class, empty title" : "classic, no menu, no class, empty title",
                       dialog});
    }
    {
      DialogTemplate dialog = Template(form, 0x90000040);
      dialog.menu = Ordinal(128);
      dialog.window_class = Ordinal(0x8002);
      dialog.title = u"Launcher";
      SetItems(dialog, {Item(2, Ordinal(0x82), Ordinal(183))});
      cases.push_back({extended ? "extended, menu and class as ordinals" : "classic, menu and class as ordinals",
                       dialog});
    }
    {
      DialogTemplate dialog = Template(form, 0x90000040);
      dialog.menu = Name(u"MAINMENU");
      dialog.window_class = Name(u"MarrowkickDialog");
      dialog.title = u"Marrowkick \u00FC";
      SetItems(dialog, {Item(3, Name(u"{8856F961-340A-11D0-A96B-00C04FD705A2}"), Name(u""))});
      cases.push_back({extended ? "extended, menu and class as strings" : "classic, menu and class as strings",
                       dialog});
    }
    {
      // Extra data of every length from 0 to 7 leaves the next item at every
      // distance from its 4-byte boundary.
      DialogTemplate dialog = Template(form, 0x90000040);
      std::vector<DialogItemTemplate> items;
      for (uint8_t length = 0; length < 8; ++length) {
        items.push_back(Item(1000u + length, Ordinal(0x81), Name(std::u16string(length % 3, u'x')),
                             std::vector<uint8_t>(length, static_cast<uint8_t>(0xA0 + length))));
      }
      SetItems(dialog, items);
      cases.push_back({extended ? "extended, extra data of lengths 0 to 7" : "classic, extra data of lengths 0 to 7",
                       dialog});
    }
    {
      // Without DS_SETFONT the items follow the title directly.
      DialogTemplate dialog = Template(form, 0x90000000);
      dialog.title = u"ab";
      SetItems(dialog, {Item(5, Ordinal(0x80), Name(u"A")), Item(6, Ordinal(0x80), Name(u"Bc"))});
      cases.push_back({extended ? "extended, no font" : "classic, no font", dialog});
    }
    {
      DialogTemplate dialog = Template(form, 0x90000040);
      cases.push_back({extended ? "extended, no items" : "classic, no items", dialog});
    }
  }
  return cases;
}

TEST(DialogTemplateCodec, ReadsBackWhatWasWritten) {
  for (const RoundTripCase& test_case : RoundTripCases()) {
    SCOPED_TRACE(test_case.name);
    const std::vector<uint8_t> bytes = Encode(test_case.dialog);
    DialogTemplate read;
    ASSERT_TRUE(ReadExactCopy(bytes, bytes.size(), read));
    ExpectSameTemplate(test_case.dialog, read);
    EXPECT_TRUE(read == test_case.dialog);
  }
}

// The hand-laid templates come back byte for byte, their padding as zeros.
TEST(DialogTemplateCodec, WritesTheBytesItRead) {
  std::vector<uint8_t> extended = kExtendedBytes;
  for (size_t padding : {50, 51, 85, 86, 87}) extended[padding] = 0;
  for (const auto& [name, bytes] : {std::make_pair("extended", extended), std::make_pair("classic", kClassicBytes)}) {
    SCOPED_TRACE(name);
    DialogTemplate read;
    ASSERT_TRUE(ReadExactCopy(bytes, bytes.size(), read));
    std::vector<uint8_t> written;
    ASSERT_TRUE(WriteDialogTemplate(read, written));
    EXPECT_EQ(written, bytes);
  }
}

// An extended template without a font whose one static has the ordinal 0 as
// its title (0xFFFF, 0): 32 bytes of header, 34 of item and the 2 bytes of
// padding a resource compiler adds, 68 in all. A reader that takes ordinal 0
// for "no ordinal" writes the title back as an empty string, 64 bytes with
// the padding, and the static loses its picture's ordinal.
TEST(DialogTemplateCodec, KeepsTheOrdinalZero) {
  const std::vector<uint16_t> words = {
      1, 0xFFFF, 0, 0, 0, 0, 0x0000, 0x8000,  // help id, extended style, style WS_POPUP
      1, 0, 0, 100, 50,                       // one item, x, y, cx, cy
      0, 0, 0,                                // no menu, no class, empty title
      0, 0, 0, 0, 0x0003, 0x4000,             // item help id, extended style, style
      1, 2, 32, 32, 1019, 0,                  // x, y, cx, cy, id
      0xFFFF, 0x0082, 0xFFFF, 0x0000, 0,      // Static, title ordinal 0, no extra data
      0,                                      // padding after the last item
  };
  std::vector<uint8_t> bytes;
  for (uint16_t word : words) bytes.insert(bytes.end(), {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
  ASSERT_EQ(bytes.size(), 68u);

  DialogTemplate read;
  ASSERT_TRUE(ReadExactCopy(bytes, bytes.size(), read));
  ASSERT_EQ(read.items.size(), 1u);
  ExpectSameName(Ordinal(0), read.items[0].title);
  std::vector<uint8_t> written;
  ASSERT_TRUE(WriteDialogTemplate(read, written));
  EXPECT_EQ(written, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)) << "nothing written after the last item";
}

TEST(DialogTemplateCodec, FontIsReadOnlyWithSetFont) {
  for (DialogTemplateForm form : {DialogTemplateForm::kExtended, DialogTemplateForm::kClassic}) {
    DialogTemplate dialog = Template(form, 0x90000000);
    dialog.font.point_size = 9;  // not written: the style lacks DS_SETFONT
    dialog.font.face = u"Arial";
    SetItems(dialog, {Item(1, Ordinal(0x80), Name(u"OK"))});
    const std::vector<uint8_t> bytes = Encode(dialog);
    DialogTemplate read;
    ASSERT_TRUE(ReadExactCopy(bytes, bytes.size(), read));
    EXPECT_FALSE(read.HasFont());
    EXPECT_EQ(read.font.point_size, 0);
    EXPECT_TRUE(read.font.face.empty());
    EXPECT_TRUE(read == dialog) << "the font counts only with DS_SETFONT";
  }
}

TEST(DialogTemplateCodec, PointSizeIsKeptAsStoredWithItsMagnitudeBeside) {
  struct Case {
    uint16_t stored;
    int magnitude;
  } cases[] = {
      {0xFFF8, 8},       // -8
      {0xFFFF, 1},       // -1
      {0x8000, 32768},   // -32768
      {0x7FFF, 32767},   // the largest positive size stays
      {8, 8},
      {0, 0},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.stored);
    DialogTemplate dialog = Template(DialogTemplateForm::kExtended, 0x90000040);
    dialog.font.point_size = test_case.stored;
    const std::vector<uint8_t> bytes = Encode(dialog);
    DialogTemplate read;
    ASSERT_TRUE(ReadExactCopy(bytes, bytes.size(), read));
    EXPECT_EQ(read.font.point_size, test_case.stored);
    EXPECT_EQ(PointSizeMagnitude(read.font.point_size), test_case.magnitude);
  }
}

// Records the form cannot carry are refused rather than written as another
// record.
TEST(DialogTemplateCodec, RefusesToWriteWhatWouldReadBackOtherwise) {
  const DialogTemplate extended = Template(DialogTemplateForm::kExtended, 0x90000040);
  DialogTemplate classic = Template(DialogTemplateForm::kClassic, 0x90000040);
  SetItems(classic, {Item(1, Ordinal(0x80), Name(u"OK"))});

  std::vector<std::pair<const char*, DialogTemplate>> cases;
  const auto add = [&](const char* name, DialogTemplate dialog, auto change) {
    change(dialog);
    cases.emplace_back(name, std::move(dialog));
  };
  add("65536 items", extended, [](DialogTemplate& d) { d.items.resize(65536); });
  add("65536 bytes of extra data", extended, [](DialogTemplate& d) {
    d.items = {Item(1, Ordinal(0x80), Name(u""), std::vector<uint8_t>(65536))};
  });
  add("a title holding a NUL", extended, [](DialogTemplate& d) { d.title = std::u16string(u"a\0b", 3); });
  add("a face holding a NUL", extended, [](DialogTemplate& d) { d.font.face = std::u16string(u"a\0b", 3); });
  add("a class name starting with 0xFFFF", extended, [](DialogTemplate& d) { d.window_class = Name(u"\xFFFFx"); });
  add("an ordinal with a text", extended, [](DialogTemplate& d) {
    d.menu = Ordinal(3);
    d.menu.text = u"x";
  });
  add("a classic help id", classic, [](DialogTemplate& d) { d.help_id = 1; });
  add("a classic item help id", classic, [](DialogTemplate& d) { d.items[0].help_id = 1; });
  add("a classic 32-bit item id", classic, [](DialogTemplate& d) { d.items[0].id = 0x10000; });
  add("a classic font weight", classic, [](DialogTemplate& d) { d.font.weight = 700; });
  add("a classic font character set", classic, [](DialogTemplate& d) { d.font.charset = 1; });
  for (const auto& [name, dialog] : cases) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = {0x5A};
    EXPECT_FALSE(WriteDialogTemplate(dialog, bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{0x5A});
  }
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(WriteDialogTemplate(classic, bytes)) << "the classic template as it is";
}

TEST(DialogTemplateCodec, RefusesEveryTruncation) {
  std::vector<std::pair<const char*, std::vector<uint8_t>>> templates = {
      {"extended bytes", kExtendedBytes},
      {"classic bytes", kClassicBytes},
  };
  for (const RoundTripCase& test_case : RoundTripCases()) templates.emplace_back(test_case.name, Encode(test_case.dialog));

  for (const auto& [name, bytes] : templates) {
    SCOPED_TRACE(name);
    for (size_t length = 0; length < bytes.size(); ++length) {
      DialogTemplate read;
      read.title = u"untouched";
      EXPECT_FALSE(ReadExactCopy(bytes, length, read)) << "length " << length;
      EXPECT_EQ(read.title, u"untouched");
    }
  }
}

TEST(DialogTemplateCodec, AcceptsBytesAfterTheLastItem) {
  std::vector<uint8_t> bytes = kExtendedBytes;
  bytes.insert(bytes.end(), {0, 0, 0xFF, 0xFF});
  DialogTemplate read;
  ASSERT_TRUE(ReadExactCopy(bytes, bytes.size(), read));
  EXPECT_EQ(read.items.size(), 2u);
}

std::vector<uint8_t> WithU16At(std::vector<uint8_t> bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
  return bytes;
}

TEST(DialogTemplateCodec, RefusesHostileCountsAndStrings) {
  // Offsets into kExtendedBytes: item count 16, the title 36, the first
  // item's extra-data count 82 (its data from 84 of 124 bytes).
  std::vector<uint8_t> unterminated_title = kExtendedBytes;
  for (size_t i = 36; i < unterminated_title.size(); i += 2) unterminated_title[i] = 'z';

  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"one item more than present", WithU16At(kExtendedBytes, 16, 3)},
      {"the largest item count", WithU16At(kExtendedBytes, 16, 0xFFFF)},
      {"extra data past the end", WithU16At(kExtendedBytes, 82, 0xFFFF)},
      {"extra data one byte past the end", WithU16At(kExtendedBytes, 82, 124 - 84 + 1)},
      {"title without its terminator", unterminated_title},
      {"extended signature with version 2", WithU16At(kExtendedBytes, 0, 2)},
      {"extended signature with version 0", WithU16At(kExtendedBytes, 0, 0)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    DialogTemplate read;
    EXPECT_FALSE(ReadExactCopy(bytes, bytes.size(), read));
  }
  DialogTemplate read;
  EXPECT_FALSE(ReadDialogTemplate(nullptr, 0, read));
  EXPECT_FALSE(ReadDialogTemplate(nullptr, 100, read));
}

}  // namespace
