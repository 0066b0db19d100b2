// Dialog templates (the RT_DIALOG resource) as plain records, read from their
// bytes and written back. The framework rewrites templates through this
// before it hands them to the dialog manager, the fixed-DPI layout reads the
// launcher's own template, and tests build their dialogs with it. It knows
// nothing of windows, so it is tested and fuzzed natively.
//
// Both forms: the extended form (DLGTEMPLATEEX, first 16-bit words 1 and
// 0xFFFF) and the classic form (DLGTEMPLATE), each with its own items
// (DLGITEMTEMPLATEEX or DLGITEMTEMPLATE). Every field is little-endian; items
// start on 4-byte boundaries counted from the template's first byte (a
// resource's data is itself DWORD aligned, so these are also aligned in
// memory). Texts are UTF-16, kept as std::u16string.
//
// The reader refuses bytes that are truncated or claim more than they hold (an
// item count, an unterminated string, an extra-data count) and never reads
// outside [bytes, bytes + size); bytes after the last item are ignored. The
// writer refuses a record that its form cannot carry, so that whatever it
// writes reads back as the same record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// DS_SETFONT: the template carries its font description.
constexpr uint32_t kDialogStyleSetFont = 0x40;

// The predefined control classes, by their template ordinals.
constexpr uint16_t kButtonClassOrdinal = 0x0080;
constexpr uint16_t kEditClassOrdinal = 0x0081;
constexpr uint16_t kStaticClassOrdinal = 0x0082;
constexpr uint16_t kListBoxClassOrdinal = 0x0083;
constexpr uint16_t kScrollBarClassOrdinal = 0x0084;
constexpr uint16_t kComboBoxClassOrdinal = 0x0085;

// A field that is either a 16-bit ordinal (0xFFFF, then the value; any value,
// 0 included) or a NUL-terminated UTF-16 string. A lone 16-bit 0 is the empty
// string, which for the menu and the dialog class means "none".
struct NameOrOrdinal {
  bool is_ordinal = false;
  uint16_t ordinal = 0;
  std::u16string text;

  static NameOrOrdinal Ordinal(uint16_t value);
  static NameOrOrdinal Name(std::u16string value);
  // Neither an ordinal nor any text: the lone 16-bit 0.
  bool IsEmpty() const { return !is_ordinal && text.empty(); }
};

// The font description of a template whose style has DS_SETFONT. The classic
// form carries only the point size and the face: its weight, italic flag and
// character set read as 0 and must be 0 to be written.
struct DialogTemplateFont {
  // As stored: 16 bits, one above 32767 being a negative size (see
  // PointSizeMagnitude).
  uint16_t point_size = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::u16string face;
};

// The size in points of a stored point size: a negative 16-bit value (above
// 32767, e.g. 0xFFF8 for -8) counts as its magnitude, (-size) AND 0xFFFF,
// which lies in 1..32768.
int PointSizeMagnitude(uint16_t stored);

struct DialogItemTemplate {
  uint32_t help_id = 0;  // 0 in the classic form
  uint32_t extended_style = 0;
  uint32_t style = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  // 32 bits in the extended form; 16 in the classic form.
  uint32_t id = 0;
  NameOrOrdinal window_class;
  NameOrOrdinal title;
  // The creation data that follows the 16-bit count, at most 65535 bytes.
  std::vector<uint8_t> extra_data;
};

enum class DialogTemplateForm { kClassic, kExtended };

struct DialogTemplate {
  DialogTemplateForm form = DialogTemplateForm::kExtended;
  uint32_t help_id = 0;  // 0 in the classic form
  uint32_t extended_style = 0;
  uint32_t style = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal window_class;
  std::u16string title;
  // Read and written only when the style has DS_SETFONT.
  DialogTemplateFont font;
  // In template order; the template's 16-bit item count is their number.
  std::vector<DialogItemTemplate> items;

  bool HasFont() const { return (style & kDialogStyleSetFont) != 0; }
  // The window frame's has-menu flag: any menu field but the lone 0.
  bool HasMenu() const { return !menu.IsEmpty(); }
};

// Reads the template in bytes[0, size). True and `result` filled on success;
// false, with `result` untouched, for bytes that are not a whole template.
bool ReadDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate& result);

// Writes `dialog` in its own form, nothing after the last item. False, with
// `bytes` untouched, when the form cannot carry the record: more than 65535
// items or extra-data bytes, a text holding a NUL, a name whose text begins
// with 0xFFFF, or in the classic form a help id, a 32-bit item id or a font
// weight, italic flag or character set.
bool WriteDialogTemplate(const DialogTemplate& dialog, std::vector<uint8_t>& bytes);

bool operator==(const NameOrOrdinal& a, const NameOrOrdinal& b);
bool operator==(const DialogTemplateFont& a, const DialogTemplateFont& b);
bool operator==(const DialogItemTemplate& a, const DialogItemTemplate& b);
// Templates are equal when they read alike: the font counts only with
// DS_SETFONT.
bool operator==(const DialogTemplate& a, const DialogTemplate& b);
inline bool operator!=(const DialogTemplate& a, const DialogTemplate& b) { return !(a == b); }
