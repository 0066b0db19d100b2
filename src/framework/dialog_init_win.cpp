#include "framework/dialog_init_win.h"

namespace framework {

bool ReadDialogInit(const void* bytes, size_t size, std::vector<DialogInitRecord>* records) {
  if (records == nullptr) return false;
  records->clear();
  if (bytes == nullptr) return size == 0;
  const BYTE* data = static_cast<const BYTE*>(bytes);
  size_t offset = 0;
  const auto word = [&](size_t at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
  while (offset + 2 <= size) {
    const WORD controlId = word(offset);
    if (controlId == 0) return true;
    if (size - offset < 8) return false;
    DialogInitRecord record;
    record.controlId = controlId;
    record.message = word(offset + 2);
    const DWORD length = static_cast<DWORD>(word(offset + 4)) | (static_cast<DWORD>(word(offset + 6)) << 16);
    offset += 8;
    if (length > size - offset) return false;
    record.data.assign(data + offset, data + offset + length);
    offset += length;
    records->push_back(std::move(record));
  }
  return true;
}

std::vector<BYTE> WriteDialogInit(const std::vector<DialogInitRecord>& records) {
  std::vector<BYTE> bytes;
  const auto word = [&](WORD value) {
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
    bytes.push_back(static_cast<BYTE>(value >> 8));
  };
  for (const DialogInitRecord& record : records) {
    word(record.controlId);
    word(record.message);
    const DWORD length = static_cast<DWORD>(record.data.size());
    word(static_cast<WORD>(length & 0xFFFF));
    word(static_cast<WORD>(length >> 16));
    bytes.insert(bytes.end(), record.data.begin(), record.data.end());
  }
  word(0);
  return bytes;
}

std::vector<BYTE> LoadDialogInitResource(HINSTANCE module, const wchar_t* name) {
  if (name == nullptr) return {};
  HRSRC resource = ::FindResourceW(module, name, MAKEINTRESOURCEW(kRtDialogInit));
  if (resource == nullptr) return {};
  const DWORD size = ::SizeofResource(module, resource);
  HGLOBAL loaded = ::LoadResource(module, resource);
  const BYTE* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
  if (bytes == nullptr || size == 0) return {};
  return std::vector<BYTE>(bytes, bytes + size);
}

}  // namespace framework
