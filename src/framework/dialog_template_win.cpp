#include "framework/dialog_template_win.h"

#include <cstring>

namespace framework {

namespace {

// Reads little-endian fields from a bounded buffer; every read past the end
// fails and leaves the reader failed.
class TemplateReader {
 public:
  TemplateReader(const BYTE* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

  bool ok() const { return m_ok; }
  size_t offset() const { return m_offset; }

  WORD Word() {
    if (!Need(2)) return 0;
    const WORD value = static_cast<WORD>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
    m_offset += 2;
    return value;
  }
  DWORD Dword() {
    const DWORD low = Word();
    const DWORD high = Word();
    return low | (high << 16);
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    if (!Need(1)) return 0;
    return m_bytes[m_offset++];
  }
  std::wstring String() {
    std::wstring text;
    for (;;) {
      const WORD unit = Word();
      if (!m_ok || unit == 0) break;
      text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
  }
  NameOrOrdinal Field() {
    NameOrOrdinal field;
    const size_t start = m_offset;
    const WORD first = Word();
    if (!m_ok || first == 0) return field;
    if (first == 0xFFFF) {
      field.ordinal = Word();
      return field;
    }
    m_offset = start;
    field.name = String();
    return field;
  }
  void Bytes(size_t count, std::vector<BYTE>* out) {
    if (!Need(count)) return;
    out->assign(m_bytes + m_offset, m_bytes + m_offset + count);
    m_offset += count;
  }
  void AlignDword() {
    const size_t aligned = (m_offset + 3) & ~static_cast<size_t>(3);
    // The last item's padding may lie beyond the resource's end.
    m_offset = aligned <= m_size ? aligned : m_size;
  }

 private:
  bool Need(size_t count) {
    if (!m_ok || count > m_size - m_offset) {
      m_ok = false;
      return false;
    }
    return true;
  }

  const BYTE* m_bytes;
  size_t m_size;
  size_t m_offset = 0;
  bool m_ok = true;
};

class TemplateWriter {
 public:
  void Word(WORD value) {
    m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
    m_bytes.push_back(static_cast<BYTE>(value >> 8));
  }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Byte(BYTE value) { m_bytes.push_back(value); }
  void String(const std::wstring& text) {
    for (wchar_t unit : text) Word(static_cast<WORD>(unit));
    Word(0);
  }
  void Field(const NameOrOrdinal& field) {
    if (field.IsOrdinal()) {
      Word(0xFFFF);
      Word(field.ordinal);
    } else {
      String(field.name);
    }
  }
  void Bytes(const std::vector<BYTE>& data) { m_bytes.insert(m_bytes.end(), data.begin(), data.end()); }
  void AlignDword() {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
  }
  std::vector<DWORD> Finish() {
    AlignDword();
    std::vector<DWORD> words(m_bytes.size() / 4);
    if (!words.empty()) std::memcpy(words.data(), m_bytes.data(), m_bytes.size());
    return words;
  }

 private:
  std::vector<BYTE> m_bytes;
};

bool HasFont(DWORD style) { return (style & DS_SETFONT) != 0; }

}  // namespace

bool ReadDialogTemplate(const void* bytes, size_t size, DialogTemplate* result) {
  if (bytes == nullptr || result == nullptr) return false;
  TemplateReader reader(static_cast<const BYTE*>(bytes), size);
  DialogTemplate parsed;
  WORD count = 0;
  const DWORD first = reader.Dword();
  if (!reader.ok()) return false;
  parsed.extended = first == 0xFFFF0001;
  if (parsed.extended) {
    parsed.helpId = reader.Dword();
    parsed.exStyle = reader.Dword();
    parsed.style = reader.Dword();
  } else {
    parsed.style = first;
    parsed.exStyle = reader.Dword();
  }
  count = reader.Word();
  parsed.x = reader.Short();
  parsed.y = reader.Short();
  parsed.cx = reader.Short();
  parsed.cy = reader.Short();
  parsed.menu = reader.Field();
  parsed.windowClass = reader.Field();
  parsed.title = reader.String();
  if (HasFont(parsed.style)) {
    parsed.pointSize = reader.Word();
    if (parsed.extended) {
      parsed.weight = reader.Word();
      parsed.italic = reader.Byte();
      parsed.charset = reader.Byte();
    } else {
      parsed.weight = FW_NORMAL;
      parsed.italic = 0;
      parsed.charset = DEFAULT_CHARSET;
    }
    parsed.faceName = reader.String();
  } else {
    parsed.faceName.clear();
  }
  if (!reader.ok()) return false;

  for (WORD i = 0; i < count; ++i) {
    reader.AlignDword();
    DialogTemplateItem item;
    if (parsed.extended) {
      item.helpId = reader.Dword();
      item.exStyle = reader.Dword();
      item.style = reader.Dword();
    } else {
      item.style = reader.Dword();
      item.exStyle = reader.Dword();
    }
    item.x = reader.Short();
    item.y = reader.Short();
    item.cx = reader.Short();
    item.cy = reader.Short();
    item.id = parsed.extended ? reader.Dword() : reader.Word();
    item.windowClass = reader.Field();
    item.title = reader.Field();
    const WORD extraCount = reader.Word();
    if (extraCount != 0) reader.Bytes(extraCount, &item.extraData);
    if (!reader.ok()) return false;
    parsed.items.push_back(std::move(item));
  }
  *result = std::move(parsed);
  return true;
}

std::vector<DWORD> WriteDialogTemplate(const DialogTemplate& dialogTemplate) {
  TemplateWriter writer;
  writer.Word(1);
  writer.Word(0xFFFF);
  writer.Dword(dialogTemplate.helpId);
  writer.Dword(dialogTemplate.exStyle);
  writer.Dword(dialogTemplate.style);
  writer.Word(static_cast<WORD>(dialogTemplate.items.size()));
  writer.Word(static_cast<WORD>(dialogTemplate.x));
  writer.Word(static_cast<WORD>(dialogTemplate.y));
  writer.Word(static_cast<WORD>(dialogTemplate.cx));
  writer.Word(static_cast<WORD>(dialogTemplate.cy));
  writer.Field(dialogTemplate.menu);
  writer.Field(dialogTemplate.windowClass);
  writer.String(dialogTemplate.title);
  if (HasFont(dialogTemplate.style)) {
    writer.Word(dialogTemplate.pointSize);
    writer.Word(dialogTemplate.weight);
    writer.Byte(dialogTemplate.italic);
    writer.Byte(dialogTemplate.charset);
    writer.String(dialogTemplate.faceName);
  }
  for (const DialogTemplateItem& item : dialogTemplate.items) {
    writer.AlignDword();
    writer.Dword(item.helpId);
    writer.Dword(item.exStyle);
    writer.Dword(item.style);
    writer.Word(static_cast<WORD>(item.x));
    writer.Word(static_cast<WORD>(item.y));
    writer.Word(static_cast<WORD>(item.cx));
    writer.Word(static_cast<WORD>(item.cy));
    writer.Dword(item.id);
    writer.Field(item.windowClass);
    writer.Field(item.title);
    writer.Word(static_cast<WORD>(item.extraData.size()));
    writer.Bytes(item.extraData);
  }
  return writer.Finish();
}

}  // namespace framework
