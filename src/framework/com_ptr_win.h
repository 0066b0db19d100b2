// A counted COM interface pointer: one reference per holder, released on
// destruction. Copying adds a reference; moving hands it over.
#pragma once

#include <unknwn.h>

#include <utility>

namespace framework {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Adds a reference of its own.
  explicit ComPtr(Interface* pointer) : m_pointer(pointer) {
    if (m_pointer != nullptr) m_pointer->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.m_pointer) {}
  ComPtr(ComPtr&& other) noexcept : m_pointer(other.Detach()) {}
  ComPtr& operator=(const ComPtr& other) {
    if (this != &other) ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      m_pointer = other.Detach();
    }
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~ComPtr() { Reset(); }

  Interface* Get() const { return m_pointer; }
  Interface* operator->() const { return m_pointer; }
  explicit operator bool() const { return m_pointer != nullptr; }

  // For out-parameters: releases what is held, then gives the slot.
  Interface** ReleaseAndGetAddressOf() {
    Reset();
    return &m_pointer;
  }
  void Reset() {
    if (m_pointer != nullptr) std::exchange(m_pointer, nullptr)->Release();
  }
  // Takes over a reference the caller already owns.
  void Attach(Interface* pointer) {
    Reset();
    m_pointer = pointer;
  }
  // Hands the reference over to the caller.
  Interface* Detach() { return std::exchange(m_pointer, nullptr); }
  // A new reference for an out-parameter.
  HRESULT CopyTo(Interface** out) const {
    if (out == nullptr) return E_POINTER;
    *out = m_pointer;
    if (m_pointer != nullptr) m_pointer->AddRef();
    return S_OK;
  }
  void Swap(ComPtr& other) noexcept { std::swap(m_pointer, other.m_pointer); }

  // QueryInterface into another pointer.
  template <typename Other>
  HRESULT As(ComPtr<Other>* out) const {
    if (out == nullptr) return E_POINTER;
    if (m_pointer == nullptr) return E_POINTER;
    return m_pointer->QueryInterface(__uuidof(Other),
                                     reinterpret_cast<void**>(out->ReleaseAndGetAddressOf()));
  }
  HRESULT As(REFIID iid, void** out) const {
    if (m_pointer == nullptr) return E_POINTER;
    return m_pointer->QueryInterface(iid, out);
  }

 private:
  Interface* m_pointer = nullptr;
};

}  // namespace framework
