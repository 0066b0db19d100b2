// Test helpers: writes dialog templates in their binary forms, so the tests can
// build the templates they read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialog/dialog_template.h"

namespace test_templates {

// Little-endian writer of template fields.
class TemplateBytes {
 public:
  TemplateBytes& U8(uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  TemplateBytes& U16(uint16_t value) { return U8(static_cast<uint8_t>(value)).U8(static_cast<uint8_t>(value >> 8)); }
  TemplateBytes& I16(int16_t value) { return U16(static_cast<uint16_t>(value)); }
  TemplateBytes& U32(uint32_t value) {
    return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
  }
  // NUL-terminated UTF-16.
  TemplateBytes& Text(const std::u16string& text) {
    for (char16_t unit : text) U16(unit);
    return U16(0);
  }
  TemplateBytes& NameOrOrdinal(const ResourceNameOrOrdinal& name) {
    return name.is_ordinal ? U16(0xFFFF).U16(name.ordinal) : Text(name.text);
  }
  // Pads to the next 4-byte boundary with `fill`, which the reader must skip
  // whatever it holds.
  TemplateBytes& AlignTo4(uint8_t fill) {
    while (bytes.size() % 4 != 0) U8(fill);
    return *this;
  }

  std::vector<uint8_t> bytes;
};

// The binary form of `dialog`, in its `form`. The font is written when the
// style has DS_SETFONT, its point size as the 16-bit value of font.point_size
// (so -8 is stored as 0xFFF8). Nothing follows the last item.
inline std::vector<uint8_t> Encode(const DialogTemplate& dialog, uint8_t padding_fill = 0) {
  const bool extended = dialog.form == DialogTemplateForm::kExtended;
  TemplateBytes out;
  if (extended) {
    out.U16(1).U16(0xFFFF).U32(dialog.help_id).U32(dialog.extended_style).U32(dialog.style);
  } else {
    out.U32(dialog.style).U32(dialog.extended_style);
  }
  out.U16(dialog.item_count).I16(dialog.x).I16(dialog.y).I16(dialog.cx).I16(dialog.cy);
  out.NameOrOrdinal(dialog.menu).NameOrOrdinal(dialog.window_class).Text(dialog.title);
  if ((dialog.style & kDialogStyleSetFont) != 0) {
    out.U16(static_cast<uint16_t>(dialog.font.point_size));
    if (extended) {
      out.U16(static_cast<uint16_t>(dialog.font.weight))
          .U8(static_cast<uint8_t>(dialog.font.italic))
          .U8(static_cast<uint8_t>(dialog.font.charset));
    }
    out.Text(dialog.font.face);
  }
  for (const DialogItemTemplate& item : dialog.items) {
    out.AlignTo4(padding_fill);
    if (extended) {
      out.U32(item.help_id).U32(item.extended_style).U32(item.style);
    } else {
      out.U32(item.style).U32(item.extended_style);
    }
    out.I16(item.x).I16(item.y).I16(item.cx).I16(item.cy);
    if (extended) {
      out.U32(item.id);
    } else {
      out.U16(static_cast<uint16_t>(item.id));
    }
    out.NameOrOrdinal(item.window_class).NameOrOrdinal(item.title);
    out.U16(static_cast<uint16_t>(item.extra_data.size()));
    for (uint8_t byte : item.extra_data) out.U8(byte);
  }
  return out.bytes;
}

inline ResourceNameOrOrdinal Ordinal(uint16_t value) {
  ResourceNameOrOrdinal name;
  name.is_ordinal = true;
  name.ordinal = value;
  return name;
}

inline ResourceNameOrOrdinal Name(const std::u16string& text) {
  ResourceNameOrOrdinal name;
  name.text = text;
  return name;
}

// Reads `bytes` from a heap block of exactly their size, so that the address
// sanitizer reports any read past the end.
inline bool ReadExactCopy(const std::vector<uint8_t>& bytes, size_t length, DialogTemplate& result) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[length]);
  for (size_t i = 0; i < length; ++i) copy[i] = bytes[i];
  return ReadDialogTemplate(copy.get(), length, result);
}

}  // namespace test_templates
