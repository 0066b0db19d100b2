// Buffers for a secret (the player's password) on its way from the password
// box to the login request. The text lives on the heap, never inside the
// object, so no copy of it sits in a string's inline buffer on a stack that a
// crash dump takes; and it is wiped, with a write the compiler cannot
// remove, as soon as the buffer is replaced or destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace platform {

// Overwrites `size` bytes at `data` with zeros; never optimised away.
void WipeMemory(void* data, std::size_t size);

template <typename Char>
class SecretBuffer {
 public:
  SecretBuffer() = default;
  // `length` characters, all zero, and a terminating zero after them.
  explicit SecretBuffer(std::size_t length) : data_(new Char[length + 1]()), length_(length) {}
  ~SecretBuffer() { Wipe(); }
  SecretBuffer(SecretBuffer&& other) noexcept
      : data_(std::move(other.data_)), length_(std::exchange(other.length_, 0)) {}
  SecretBuffer& operator=(SecretBuffer&& other) noexcept {
    if (this != &other) {
      Wipe();
      data_ = std::move(other.data_);
      length_ = std::exchange(other.length_, 0);
    }
    return *this;
  }
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;

  Char* data() { return data_.get(); }
  const Char* data() const { return data_ ? data_.get() : EmptyText(); }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::basic_string_view<Char> view() const { return {data(), length_}; }

  // Keeps the first `length` characters (no more than it holds) and wipes
  // the rest; the buffer is never reallocated.
  void Shorten(std::size_t length) {
    if (length >= length_) return;
    WipeMemory(data_.get() + length, (length_ - length) * sizeof(Char));
    length_ = length;
  }

 private:
  static const Char* EmptyText() {
    static const Char empty[1] = {};
    return empty;
  }
  void Wipe() {
    if (data_) WipeMemory(data_.get(), (length_ + 1) * sizeof(Char));
    data_.reset();
    length_ = 0;
  }

  std::unique_ptr<Char[]> data_;
  std::size_t length_ = 0;
};

using SecretWideText = SecretBuffer<wchar_t>;
using SecretText = SecretBuffer<char>;

// `wide` as narrow text in the thread's ANSI code page (natively UTF-8), as
// WideToAnsi converts it, straight into a secret buffer.
SecretText WideToAnsiSecret(std::wstring_view wide);
// As WideToAnsiExactly, into a secret buffer: false, and `narrow` empty,
// when a character has no form of its own in the code page.
bool WideToAnsiSecretExactly(std::wstring_view wide, SecretText& narrow);

}  // namespace platform
