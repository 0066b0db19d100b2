/*
 * Parses a dialog template held in memory, in its classic or its extended form, into one
 * DialogTemplate. ReadDialogTemplate tells the forms apart, then passes a single cursor through
 * the header, the menu, class and title, the optional font and the items. Names, strings and extra
 * data vary in length, so each read starts where the last one stopped and the order of the calls
 * mirrors the format. A failed read ends the whole parse with false, and the caller's object is
 * assigned only after the last item has been read.
 */
#include "dialog/dialog_template.h"

#include <utility>

namespace {

constexpr uint16_t kOrdinalMarker = 0xFFFF;
constexpr uint16_t kExtendedSignature = 0xFFFF;
constexpr uint16_t kExtendedVersion = 1;

// A read position inside the template. Every read checks the bytes that are
// left first, so hostile counts and unterminated strings end in a refusal.
class TemplateCursor {
 public:
  TemplateCursor(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool ReadU8(uint8_t& value) {
    if (Remaining() < 1) return false;
    value = bytes_[offset_];
    offset_ += 1;
    return true;
  }

  bool ReadU16(uint16_t& value) {
    if (Remaining() < 2) return false;
    // Low byte first: the bytes 34 12 give 0x1234, whatever the byte order of the machine.
    value = static_cast<uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return true;
  }

  bool ReadI16(int16_t& value) {
    uint16_t raw = 0;
    if (!ReadU16(raw)) return false;
    value = static_cast<int16_t>(raw);
    return true;
  }

  bool ReadU32(uint32_t& value) {
    uint16_t low = 0;
    uint16_t high = 0;
    // Checking for all four bytes here means that neither half can fail, so their results can be
    // ignored, and a refused read leaves the position unchanged.
    if (Remaining() < 4) return false;
    ReadU16(low);
    ReadU16(high);
    value = static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
    return true;
  }

  // A NUL-terminated UTF-16 string; the terminator is consumed, not kept.
  bool ReadString(std::u16string& text) {
    text.clear();
    for (;;) {
      uint16_t unit = 0;
      if (!ReadU16(unit)) return false;
      if (unit == 0) return true;
      text.push_back(static_cast<char16_t>(unit));
    }
  }

  // The first unit decides the case: 0xFFFF announces an ordinal in the next unit, 0 means that
  // nothing is given, and anything else is already the first character of a string. So FFFF 0080
  // yields ordinal 128, while 0041 0042 0000 yields the text "AB".
  bool ReadNameOrOrdinal(ResourceNameOrOrdinal& name) {
    uint16_t first = 0;
    if (!ReadU16(first)) return false;
    name = ResourceNameOrOrdinal{};
    if (first == kOrdinalMarker) {
      name.is_ordinal = true;
      return ReadU16(name.ordinal);
    }
    if (first == 0) return true;
    name.text.push_back(static_cast<char16_t>(first));
    std::u16string rest;
    if (!ReadString(rest)) return false;
    name.text += rest;
    return true;
  }

  bool ReadBytes(size_t count, std::vector<uint8_t>& data) {
    // Checked before the copy, so a count larger than the rest of the template neither reads
    // outside it nor allocates memory.
    if (Remaining() < count) return false;
    data.assign(bytes_ + offset_, bytes_ + offset_ + count);
    offset_ += count;
    return true;
  }

  // Moves to the next 4-byte boundary from the template's start. It may pass
  // the end; the next read then fails.
  void AlignToDword() { offset_ = (offset_ + 3) & ~static_cast<size_t>(3); }

 private:
  // AlignToDword can leave the offset beyond the size; a plain subtraction would then wrap to a
  // huge unsigned number and let reads through.
  size_t Remaining() const { return offset_ < size_ ? size_ - offset_ : 0; }

  const uint8_t* bytes_;
  size_t size_;
  size_t offset_ = 0;
};

// The point size field is 16 bits; one stored negative (above 32767) counts
// as its magnitude, (-size) AND 0xFFFF, which lies in 1..32768.
int PointSizeMagnitude(uint16_t stored) {
  // 0xFFF8, a stored -8, gives 0x10000 - 0xFFF8 = 8; 0x8000 gives 32768, which no longer fits a
  // signed 16-bit value.
  return stored > 0x7FFF ? static_cast<int>(0x10000u - stored) : stored;
}

bool ReadExtendedHeader(TemplateCursor& cursor, DialogTemplate& dialog) {
  uint16_t version = 0;
  uint16_t signature = 0;
  return cursor.ReadU16(version) && cursor.ReadU16(signature) && version == kExtendedVersion &&
         signature == kExtendedSignature && cursor.ReadU32(dialog.help_id) &&
         cursor.ReadU32(dialog.extended_style) && cursor.ReadU32(dialog.style) &&
         cursor.ReadU16(dialog.item_count) && cursor.ReadI16(dialog.x) && cursor.ReadI16(dialog.y) &&
         cursor.ReadI16(dialog.cx) && cursor.ReadI16(dialog.cy);
}

// Here the style comes before the extended style, the reverse of the extended header. The && chain
// reads the fields from left to right and stops at the first failure, so its order must match the
// layout of the bytes.
bool ReadClassicHeader(TemplateCursor& cursor, DialogTemplate& dialog) {
  return cursor.ReadU32(dialog.style) && cursor.ReadU32(dialog.extended_style) &&
         cursor.ReadU16(dialog.item_count) && cursor.ReadI16(dialog.x) && cursor.ReadI16(dialog.y) &&
         cursor.ReadI16(dialog.cx) && cursor.ReadI16(dialog.cy);
}

bool ReadFont(TemplateCursor& cursor, DialogTemplateForm form, DialogTemplateFont& font) {
  font.from_template = true;
  uint16_t point_size = 0;
  if (!cursor.ReadU16(point_size)) return false;
  font.point_size = PointSizeMagnitude(point_size);
  if (form == DialogTemplateForm::kExtended) {
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 0;
    if (!cursor.ReadU16(weight) || !cursor.ReadU8(italic) || !cursor.ReadU8(charset)) return false;
    font.weight = weight;
    font.italic = italic;
    font.charset = charset;
  } else {
    font.weight = 0;
    font.italic = 0;
    font.charset = kDefaultTemplateCharset;
  }
  return cursor.ReadString(font.face);
}

bool ReadExtendedItemHeader(TemplateCursor& cursor, DialogItemTemplate& item) {
  return cursor.ReadU32(item.help_id) && cursor.ReadU32(item.extended_style) && cursor.ReadU32(item.style) &&
         cursor.ReadI16(item.x) && cursor.ReadI16(item.y) && cursor.ReadI16(item.cx) && cursor.ReadI16(item.cy) &&
         cursor.ReadU32(item.id);
}

bool ReadClassicItemHeader(TemplateCursor& cursor, DialogItemTemplate& item) {
  uint16_t id = 0;
  if (!(cursor.ReadU32(item.style) && cursor.ReadU32(item.extended_style) && cursor.ReadI16(item.x) &&
        cursor.ReadI16(item.y) && cursor.ReadI16(item.cx) && cursor.ReadI16(item.cy) && cursor.ReadU16(id))) {
    return false;
  }
  item.id = id;
  return true;
}

bool ReadItem(TemplateCursor& cursor, DialogTemplateForm form, DialogItemTemplate& item) {
  // Items begin on 4-byte boundaries, but the strings and extra data before them can end
  // elsewhere: offset 30 moves to 32, while 32 stays.
  cursor.AlignToDword();
  const bool header_read = form == DialogTemplateForm::kExtended ? ReadExtendedItemHeader(cursor, item)
                                                                 : ReadClassicItemHeader(cursor, item);
  uint16_t extra_count = 0;
  return header_read && cursor.ReadNameOrOrdinal(item.window_class) && cursor.ReadNameOrOrdinal(item.title) &&
         cursor.ReadU16(extra_count) && cursor.ReadBytes(extra_count, item.extra_data);
}

}  // namespace

bool ReadDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate& result) {
  // The second word is looked at before the cursor exists, so its four bytes need a check of their
  // own.
  if (bytes == nullptr || size < 4) return false;
  // The second 16-bit word tells the forms apart: 0xFFFF only in the extended
  // form (a classic style with that high word would be meaningless).
  const uint16_t second_word = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));

  DialogTemplate dialog;
  TemplateCursor cursor(bytes, size);
  if (second_word == kExtendedSignature) {
    dialog.form = DialogTemplateForm::kExtended;
    if (!ReadExtendedHeader(cursor, dialog)) return false;
  } else {
    dialog.form = DialogTemplateForm::kClassic;
    if (!ReadClassicHeader(cursor, dialog)) return false;
  }

  if (!cursor.ReadNameOrOrdinal(dialog.menu) || !cursor.ReadNameOrOrdinal(dialog.window_class) ||
      !cursor.ReadString(dialog.title)) {
    return false;
  }
  if ((dialog.style & kDialogStyleSetFont) != 0 && !ReadFont(cursor, dialog.form, dialog.font)) return false;

  // An inflated count ends in a refused read once the bytes run out, since every item consumes
  // some.
  for (uint16_t i = 0; i < dialog.item_count; ++i) {
    DialogItemTemplate item;
    if (!ReadItem(cursor, dialog.form, item)) return false;
    dialog.items.push_back(std::move(item));
  }
  result = std::move(dialog);
  return true;
}
