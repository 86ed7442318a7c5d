// The per-user registry as the settings need it, behind one interface so that tests can use their own.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvt::phone {

class UserRegistry {
 public:
  virtual ~UserRegistry() = default;
  // The data of a value under HKEY_CURRENT_USER\key, when it exists and fits in maxBytes.
  virtual std::optional<std::string> Read(const std::string& key, const std::string& value, size_t maxBytes) = 0;
  // Opens or creates the key and sets each value as REG_SZ holding exactly the given bytes.
  // False when the key cannot be opened or created.
  virtual bool Write(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values) = 0;
};

// The current user's registry of the platform.
UserRegistry& CurrentUserRegistry();

}  // namespace kvt::phone
