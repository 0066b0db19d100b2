/*
 * Turns dialog template bytes into a DialogTemplate record and back, for the classic and the
 * extended form. Reading picks the form from the second word, then takes header, menu, class,
 * title, optional font and items strictly in byte order through one shared reader, whose first
 * failed read abandons the whole template. Writing first checks the complete record with CanWrite
 * and then emits the same order without further checks, so the Write helpers rely on that check
 * having passed. Reader and writer helpers mirror each other: a field changed in one must change
 * in the other.
 */
#include "base/dialog_template.h"

#include <limits>
#include <utility>

#include "base/little_endian.h"

namespace {

// Equal in value to kExtendedSignature but separate in role: this one opens an ordinal field, the
// other marks the header form.
constexpr uint16_t kOrdinalMarker = 0xFFFF;
constexpr uint16_t kExtendedSignature = 0xFFFF;
constexpr uint16_t kExtendedVersion = 1;
constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();

// Consumes the terminator but does not store it. Each pass takes two bytes, so a missing
// terminator ends in false when the buffer runs out.
bool ReadString(LittleEndianReader& reader, std::u16string& text) {
  text.clear();
  for (;;) {
    uint16_t unit = 0;
    if (!reader.ReadU16(unit)) return false;
    if (unit == 0) return true;
    text.push_back(static_cast<char16_t>(unit));
  }
}

// The first word decides the kind: 0xFFFF announces an ordinal, 0 is the complete empty string,
// and anything else is already the first character of the text.
bool ReadNameOrOrdinal(LittleEndianReader& reader, NameOrOrdinal& name) {
  uint16_t first = 0;
  if (!reader.ReadU16(first)) return false;
  name = NameOrOrdinal{};
  if (first == kOrdinalMarker) {
    name.is_ordinal = true;
    return reader.ReadU16(name.ordinal);
  }
  if (first == 0) return true;
  std::u16string rest;
  if (!ReadString(reader, rest)) return false;
  // The first character was consumed by the test above, so it goes back in front: for "OK",
  // `first` is 'O' and `rest` is "K".
  name.text.push_back(static_cast<char16_t>(first));
  name.text += rest;
  return true;
}

// The && chain runs left to right, so its order is the byte order of the fields. Fields may be
// filled before a later read fails; the caller drops its local record then.
bool ReadExtendedHeader(LittleEndianReader& reader, DialogTemplate& dialog, uint16_t& count) {
  uint16_t version = 0;
  uint16_t signature = 0;
  return reader.ReadU16(version) && reader.ReadU16(signature) && version == kExtendedVersion &&
         signature == kExtendedSignature && reader.ReadU32(dialog.help_id) &&
         reader.ReadU32(dialog.extended_style) && reader.ReadU32(dialog.style) && reader.ReadU16(count) &&
         reader.ReadI16(dialog.x) && reader.ReadI16(dialog.y) && reader.ReadI16(dialog.cx) &&
         reader.ReadI16(dialog.cy);
}

// Here the style comes before the extended style, the reverse of the extended form, and there is
// neither version, signature nor help id.
bool ReadClassicHeader(LittleEndianReader& reader, DialogTemplate& dialog, uint16_t& count) {
  return reader.ReadU32(dialog.style) && reader.ReadU32(dialog.extended_style) && reader.ReadU16(count) &&
         reader.ReadI16(dialog.x) && reader.ReadI16(dialog.y) && reader.ReadI16(dialog.cx) &&
         reader.ReadI16(dialog.cy);
}

bool ReadFont(LittleEndianReader& reader, DialogTemplateForm form, DialogTemplateFont& font) {
  if (!reader.ReadU16(font.point_size)) return false;
  if (form == DialogTemplateForm::kExtended &&
      !(reader.ReadU16(font.weight) && reader.ReadU8(font.italic) && reader.ReadU8(font.charset))) {
    return false;
  }
  return ReadString(reader, font.face);
}

// Items can end off a boundary because of their strings and extra data, so alignment comes before
// each one: an item ending at offset 54 is followed by one at 56.
bool ReadItem(LittleEndianReader& reader, DialogTemplateForm form, DialogItemTemplate& item) {
  reader.AlignTo4();
  bool header_read = false;
  if (form == DialogTemplateForm::kExtended) {
    header_read = reader.ReadU32(item.help_id) && reader.ReadU32(item.extended_style) &&
                  reader.ReadU32(item.style) && reader.ReadI16(item.x) && reader.ReadI16(item.y) &&
                  reader.ReadI16(item.cx) && reader.ReadI16(item.cy) && reader.ReadU32(item.id);
  } else {
    // The classic id is 16 bits wide and is widened without sign: a stored 0xFFFF becomes 65535,
    // not 0xFFFFFFFF.
    uint16_t id = 0;
    header_read = reader.ReadU32(item.style) && reader.ReadU32(item.extended_style) && reader.ReadI16(item.x) &&
                  reader.ReadI16(item.y) && reader.ReadI16(item.cx) && reader.ReadI16(item.cy) &&
                  reader.ReadU16(id);
    item.id = id;
  }
  uint16_t extra_count = 0;
  return header_read && ReadNameOrOrdinal(reader, item.window_class) && ReadNameOrOrdinal(reader, item.title) &&
         reader.ReadU16(extra_count) && reader.ReadBytes(extra_count, item.extra_data);
}

bool HoldsNul(const std::u16string& text) { return text.find(u'\0') != std::u16string::npos; }

// Refuses what would read back differently: text beside an ordinal would be lost, a NUL would cut
// the text short, and a leading 0xFFFF would turn it into an ordinal.
bool CanWriteName(const NameOrOrdinal& name) {
  return name.is_ordinal ? name.text.empty()
                         : !HoldsNul(name.text) && (name.text.empty() || name.text[0] != kOrdinalMarker);
}

// An id of 0xFFFFFFFF, the usual -1 of static controls, is therefore refused in the classic form
// rather than cut to 16 bits.
bool CanWriteItem(const DialogItemTemplate& item, bool extended) {
  if (!extended && (item.help_id != 0 || item.id > 0xFFFF)) return false;
  return CanWriteName(item.window_class) && CanWriteName(item.title) && item.extra_data.size() <= kMaxCount;
}

bool CanWrite(const DialogTemplate& dialog) {
  const bool extended = dialog.form == DialogTemplateForm::kExtended;
  if (dialog.items.size() > kMaxCount || !CanWriteName(dialog.menu) || !CanWriteName(dialog.window_class) ||
      HoldsNul(dialog.title)) {
    return false;
  }
  if (!extended && dialog.help_id != 0) return false;
  // Without DS_SETFONT the font is not written at all, so whatever it holds does not stand in the
  // way.
  if (dialog.HasFont()) {
    const DialogTemplateFont& font = dialog.font;
    if (HoldsNul(font.face)) return false;
    if (!extended && (font.weight != 0 || font.italic != 0 || font.charset != 0)) return false;
  }
  for (const DialogItemTemplate& item : dialog.items) {
    if (!CanWriteItem(item, extended)) return false;
  }
  return true;
}

void WriteString(LittleEndianWriter& writer, const std::u16string& text) {
  for (char16_t unit : text) writer.U16(static_cast<uint16_t>(unit));
  writer.U16(0);
}

void WriteNameOrOrdinal(LittleEndianWriter& writer, const NameOrOrdinal& name) {
  if (name.is_ordinal) {
    writer.U16(kOrdinalMarker);
    writer.U16(name.ordinal);
  } else {
    WriteString(writer, name.text);
  }
}

// Padding goes before the item, never after it, which keeps the template free of trailing bytes
// after its last item.
void WriteItem(LittleEndianWriter& writer, const DialogItemTemplate& item, bool extended) {
  writer.AlignTo4();
  if (extended) {
    writer.U32(item.help_id);
    writer.U32(item.extended_style);
    writer.U32(item.style);
  } else {
    writer.U32(item.style);
    writer.U32(item.extended_style);
  }
  writer.I16(item.x);
  writer.I16(item.y);
  writer.I16(item.cx);
  writer.I16(item.cy);
  if (extended) {
    writer.U32(item.id);
  } else {
    writer.U16(static_cast<uint16_t>(item.id));
  }
  WriteNameOrOrdinal(writer, item.window_class);
  WriteNameOrOrdinal(writer, item.title);
  // CanWriteItem has limited the size to 65535, so the cast loses nothing.
  writer.U16(static_cast<uint16_t>(item.extra_data.size()));
  writer.Bytes(item.extra_data);
}

}  // namespace

NameOrOrdinal NameOrOrdinal::Ordinal(uint16_t value) {
  NameOrOrdinal name;
  name.is_ordinal = true;
  name.ordinal = value;
  return name;
}

NameOrOrdinal NameOrOrdinal::Name(std::u16string value) {
  NameOrOrdinal name;
  name.text = std::move(value);
  return name;
}

// The subtraction needs more than 16 bits: 0x8000 gives 0x10000 - 0x8000 = 32768, which an int16_t
// could not hold.
int PointSizeMagnitude(uint16_t stored) {
  return stored > 0x7FFF ? static_cast<int>(0x10000u - stored) : stored;
}

bool ReadDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate& result) {
  // Four bytes are required because the form is peeked from bytes 2 and 3 directly, ahead of the
  // bounded reader.
  if (bytes == nullptr || size < 4) return false;
  // The second 16-bit word tells the forms apart: 0xFFFF only in the extended
  // form (a classic style with that high word would be meaningless).
  const uint16_t second_word = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));

  DialogTemplate dialog;
  // Starts at offset 0 again, so the header functions read the peeked word a second time as part
  // of their own fields.
  LittleEndianReader reader(bytes, size);
  uint16_t count = 0;
  if (second_word == kExtendedSignature) {
    dialog.form = DialogTemplateForm::kExtended;
    if (!ReadExtendedHeader(reader, dialog, count)) return false;
  } else {
    dialog.form = DialogTemplateForm::kClassic;
    if (!ReadClassicHeader(reader, dialog, count)) return false;
  }
  if (!ReadNameOrOrdinal(reader, dialog.menu) || !ReadNameOrOrdinal(reader, dialog.window_class) ||
      !ReadString(reader, dialog.title)) {
    return false;
  }
  if (dialog.HasFont() && !ReadFont(reader, dialog.form, dialog.font)) return false;

  // The count is not trusted for any reservation up front; a count larger than the data fails at
  // the first item that is not there.
  for (uint16_t i = 0; i < count; ++i) {
    DialogItemTemplate item;
    if (!ReadItem(reader, dialog.form, item)) return false;
    dialog.items.push_back(std::move(item));
  }
  result = std::move(dialog);
  return true;
}

bool WriteDialogTemplate(const DialogTemplate& dialog, std::vector<uint8_t>& bytes) {
  // Has to come first: nothing below can report a failure, and the 16-bit casts depend on its
  // limits.
  if (!CanWrite(dialog)) return false;
  const bool extended = dialog.form == DialogTemplateForm::kExtended;
  LittleEndianWriter writer;
  if (extended) {
    writer.U16(kExtendedVersion);
    writer.U16(kExtendedSignature);
    writer.U32(dialog.help_id);
    writer.U32(dialog.extended_style);
    writer.U32(dialog.style);
  } else {
    writer.U32(dialog.style);
    writer.U32(dialog.extended_style);
  }
  writer.U16(static_cast<uint16_t>(dialog.items.size()));
  writer.I16(dialog.x);
  writer.I16(dialog.y);
  writer.I16(dialog.cx);
  writer.I16(dialog.cy);
  WriteNameOrOrdinal(writer, dialog.menu);
  WriteNameOrOrdinal(writer, dialog.window_class);
  WriteString(writer, dialog.title);
  // The same style bit that was just written decides this block, so a reader of the bytes expects
  // a font exactly when one follows.
  if (dialog.HasFont()) {
    writer.U16(dialog.font.point_size);
    if (extended) {
      writer.U16(dialog.font.weight);
      writer.U8(dialog.font.italic);
      writer.U8(dialog.font.charset);
    }
    WriteString(writer, dialog.font.face);
  }
  for (const DialogItemTemplate& item : dialog.items) WriteItem(writer, item, extended);
  bytes = writer.Take();
  return true;
}

bool operator==(const NameOrOrdinal& a, const NameOrOrdinal& b) {
  return a.is_ordinal == b.is_ordinal && a.ordinal == b.ordinal && a.text == b.text;
}

bool operator==(const DialogTemplateFont& a, const DialogTemplateFont& b) {
  return a.point_size == b.point_size && a.weight == b.weight && a.italic == b.italic && a.charset == b.charset &&
         a.face == b.face;
}

bool operator==(const DialogItemTemplate& a, const DialogItemTemplate& b) {
  return a.help_id == b.help_id && a.extended_style == b.extended_style && a.style == b.style && a.x == b.x &&
         a.y == b.y && a.cx == b.cx && a.cy == b.cy && a.id == b.id && a.window_class == b.window_class &&
         a.title == b.title && a.extra_data == b.extra_data;
}

// Testing only a.HasFont() is enough, since the styles, and with them the DS_SETFONT bit, have
// already compared equal by then.
bool operator==(const DialogTemplate& a, const DialogTemplate& b) {
  return a.form == b.form && a.help_id == b.help_id && a.extended_style == b.extended_style &&
         a.style == b.style && a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy && a.menu == b.menu &&
         a.window_class == b.window_class && a.title == b.title && (!a.HasFont() || a.font == b.font) &&
         a.items == b.items;
}
