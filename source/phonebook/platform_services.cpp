// The platform side of the library: the current user's registry and the contexts made over it.
#include <vector>

#include "phonebook/fax_utl.h"
#include "phonebook/platform_files.h"
#include "phonebook/tl_api.h"
#include "phonebook/user_registry.h"
#include "platform/win/registry.h"

namespace kvt::phone {

namespace {

// Holds no state: each call opens the key under the current user, uses it and closes it again, so
// no registry handle outlives a call.
class PlatformUserRegistry final : public UserRegistry {
 public:
  std::optional<std::string> Read(const std::string& key, const std::string& value, size_t maxBytes) override {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::vector<BYTE> data(maxBytes);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(data.size());
    // A value larger than the buffer fails the query, so the caller gets nothing, not a shortened
    // text.
    const LONG status = RegQueryValueExA(handle, value.c_str(), nullptr, &type, data.data(), &size);
    RegCloseKey(handle);
    // The size check also covers a limit of 0, where a null buffer makes the query succeed and
    // report only the size needed.
    if (status != ERROR_SUCCESS || size > data.size()) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data.data()), size);
  }

  bool Write(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values) override {
    HKEY handle = nullptr;
    // Creates the key when it is missing and opens it otherwise, so a first save needs no
    // preparation.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    for (const auto& [name, data] : values) {
      RegSetValueExA(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                     static_cast<DWORD>(data.size()));
    }
    RegCloseKey(handle);
    // True means the key was opened or created; WriteSettings passes this meaning on to its
    // caller.
    return true;
  }
};

}  // namespace

UserRegistry& CurrentUserRegistry() {
  // Made on first use and kept until the process ends, because each context stores a pointer to
  // its registry.
  static PlatformUserRegistry registry;
  return registry;
}

}  // namespace kvt::phone

// Both services are process-wide objects, so contexts made here share them and need not release
// them.
FaxUtl* TL_CreateFaxUtl() {
  return kvt::phone::CreateFaxUtl(kvt::phone::PlatformFiles(), kvt::phone::CurrentUserRegistry());
}
