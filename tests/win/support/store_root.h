// A test root certificate in the current user's ROOT store of the Wine
// prefix while the object lives, taken out again when it goes. It is added
// the way an administrator's tool adds one, through crypt32 (Wine has no
// certutil), so a transfer that trusts the system's store trusts it.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"

class StoreRoot {
 public:
  explicit StoreRoot(const std::filesystem::path& pem_file) {
    const std::string pem = test_support::FileBytes(pem_file);
    DWORD size = 0;
    if (pem.empty() || !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                             nullptr, &size, nullptr, nullptr)) {
      return;
    }
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(),
                              &size, nullptr, nullptr)) {
      return;
    }
    store_ = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
    if (!store_) return;
    if (CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, der.data(), size,
                                         CERT_STORE_ADD_REPLACE_EXISTING, &added_) &&
        !Commit()) {
      CertDeleteCertificateFromStore(added_);
      added_ = nullptr;
    }
  }
  ~StoreRoot() {
    if (added_) {
      CertDeleteCertificateFromStore(added_);  // frees the context too
      Commit();
    }
    if (store_) CertCloseStore(store_, 0);
  }
  StoreRoot(const StoreRoot&) = delete;
  StoreRoot& operator=(const StoreRoot&) = delete;

  bool Installed() const { return added_ != nullptr; }

 private:
  // Wine's registry store writes a change only when told to (or when the
  // store is finally freed): until then other openings of ROOT miss it.
  bool Commit() { return CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr) != FALSE; }

  HCERTSTORE store_ = nullptr;
  PCCERT_CONTEXT added_ = nullptr;
};
