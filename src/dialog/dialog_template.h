// A Win32 dialog template (the RT_DIALOG resource) read from its bytes into a
// plain record. The launcher reads its own template 102 to lay the dialog out
// at a fixed DPI; the reader is portable so it can be tested and fuzzed
// natively.
//
// Both forms are read: the extended form (DLGTEMPLATEEX, first DWORD
// 0xFFFF0001) and the classic form (DLGTEMPLATE), each with its own items
// (DLGITEMTEMPLATEEX or DLGITEMTEMPLATE). Every field is little-endian; items
// start on 4-byte boundaries counted from the template's first byte (a
// resource's data is itself DWORD aligned, so these are also aligned in
// memory). Texts are UTF-16, kept as std::u16string.
//
// Bytes that are truncated or claim more than they hold (an item count, an
// unterminated string, an extra-data count) are refused; the reader never
// reads outside [bytes, bytes + size). Bytes after the last item are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// DS_SETFONT: the template carries its font description.
constexpr uint32_t kDialogStyleSetFont = 0x40;

// The font a template without DS_SETFONT is laid out with.
constexpr int kDefaultTemplatePointSize = 8;
constexpr int kDefaultTemplateWeight = 400;
constexpr char16_t kDefaultTemplateFace[] = u"Tahoma";
// DEFAULT_CHARSET, for templates that do not name a character set.
constexpr int kDefaultTemplateCharset = 1;

// A field that is either a 16-bit ordinal (0xFFFF, then the value) or a
// NUL-terminated UTF-16 string. A lone 16-bit 0 is the empty string, which
// for the menu and the dialog class means "none".
struct ResourceNameOrOrdinal {
  bool is_ordinal = false;
  uint16_t ordinal = 0;
  std::u16string text;
};

struct DialogTemplateFont {
  // False when the style lacks DS_SETFONT: the fields then hold the defaults
  // above.
  bool from_template = false;
  // The template's 16-bit point size; one stored negative (above 32767, e.g.
  // 0xFFF8 for -8) is taken as its magnitude, (-size) AND 0xFFFF.
  int point_size = kDefaultTemplatePointSize;
  // The classic form carries no weight, italic flag or character set: weight
  // and italic are then 0 and the character set DEFAULT_CHARSET.
  int weight = kDefaultTemplateWeight;
  int italic = 0;
  int charset = kDefaultTemplateCharset;
  std::u16string face = kDefaultTemplateFace;
};

struct DialogItemTemplate {
  uint32_t help_id = 0;  // 0 in the classic form
  uint32_t extended_style = 0;
  uint32_t style = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  // 32 bits in the extended form; the classic form's 16 bits zero-extended.
  uint32_t id = 0;
  ResourceNameOrOrdinal window_class;
  ResourceNameOrOrdinal title;
  // The creation data that follows the 16-bit count.
  std::vector<uint8_t> extra_data;
};

enum class DialogTemplateForm { kClassic, kExtended };

struct DialogTemplate {
  DialogTemplateForm form = DialogTemplateForm::kExtended;
  uint32_t help_id = 0;  // 0 in the classic form
  uint32_t extended_style = 0;
  uint32_t style = 0;
  uint16_t item_count = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  ResourceNameOrOrdinal menu;
  ResourceNameOrOrdinal window_class;
  std::u16string title;
  DialogTemplateFont font;
  // item_count entries, in template order.
  std::vector<DialogItemTemplate> items;

  // The window frame's has-menu flag: any menu field but the lone 0.
  bool HasMenu() const { return menu.is_ordinal || !menu.text.empty(); }
};

// Reads the template in bytes[0, size). True and `result` filled on success;
// false, with `result` untouched, for bytes that are not a whole template.
bool ReadDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate& result);
