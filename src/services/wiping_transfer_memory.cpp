#include "services/wiping_transfer_memory.h"

#include <curl/curl.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/secret_text.h"

namespace {

// Each block carries its size in front, so a free knows how much to wipe.
// The header keeps the block aligned for any type.
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                : sizeof(std::size_t);

void* Allocate(std::size_t size) {
  if (size > SIZE_MAX - kHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

std::size_t SizeOf(void* pointer) {
  std::size_t size;
  std::memcpy(&size, static_cast<unsigned char*>(pointer) - kHeader, sizeof size);
  return size;
}

void Free(void* pointer) {
  if (!pointer) return;
  platform::WipeMemory(pointer, SizeOf(pointer));
  std::free(static_cast<unsigned char*>(pointer) - kHeader);
}

// Always a fresh block: growing in place would leave nothing to wipe, but
// moving would leave the old contents behind.
void* Reallocate(void* pointer, std::size_t size) {
  if (!pointer) return Allocate(size);
  void* moved = Allocate(size);
  if (!moved) return nullptr;
  const std::size_t old_size = SizeOf(pointer);
  std::memcpy(moved, pointer, old_size < size ? old_size : size);
  Free(pointer);
  return moved;
}

char* Duplicate(const char* text) {
  const std::size_t length = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(Allocate(length));
  if (copy) std::memcpy(copy, text, length);
  return copy;
}

void* AllocateZeroed(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = Allocate(count * size);
  if (block) std::memset(block, 0, count * size);
  return block;
}

}  // namespace

bool UseWipingTransferMemory() {
  static CURLcode result = CURLE_FAILED_INIT;
  static std::once_flag once;
  std::call_once(once, [] {
    result = curl_global_init_mem(CURL_GLOBAL_DEFAULT, Allocate, Free, Reallocate, Duplicate, AllocateZeroed);
  });
  return result == CURLE_OK;
}
