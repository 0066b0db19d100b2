/*
 * Decodes the skin's PNG resource on a worker thread and hands the result over once. The thread
 * writes the picture and its success flag without a lock, so Take and the destructor wait for its
 * end before those members are read or destroyed. When no thread could be made, Take decodes on
 * the caller's thread.
 */
#include "skin/skin_picture_win.h"

#include <utility>

#include "framework/resource_bytes_win.h"
#include "resources/resource.h"

namespace skin {

bool LoadSkinPicture(HINSTANCE module, PngImage& picture) {
  const framework::ResourceBytes bytes = framework::FindResourceBytes(module, MAKEINTRESOURCEW(IDR_PNG_SKIN), L"PNG");
  if (!bytes) return false;
  if (!DecodePng(bytes.data, bytes.size, picture)) return false;
  PremultiplyAlpha(picture);
  return true;
}

// The thread handle is the last member declared, so the others are initialised before the thread
// can write to them.
SkinPictureDecode::SkinPictureDecode(HINSTANCE module)
    : module_(module), thread_(CreateThread(nullptr, 0, &SkinPictureDecode::Run, this, 0, nullptr)) {}

SkinPictureDecode::~SkinPictureDecode() {
  if (thread_) WaitForSingleObject(thread_.Get(), INFINITE);
}

DWORD WINAPI SkinPictureDecode::Run(void* self) {
  auto* decode = static_cast<SkinPictureDecode*>(self);
  decode->decoded_ = LoadSkinPicture(decode->module_, decode->picture_);
  return 0;
}

bool SkinPictureDecode::Take(PngImage& picture) {
  if (taken_) return false;
  taken_ = true;
  if (thread_) {
    // The thread's writes are visible once it has ended.
    WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Reset();
  } else {
    decoded_ = LoadSkinPicture(module_, picture_);
  }
  if (!decoded_) return false;
  picture = std::move(picture_);
  return true;
}

}  // namespace skin
