// The user's settings for the calling program's phone-book window, kept per context and stored in
// the current user's registry. The library keeps the values without interpreting them.
#pragma once

#include <cstdint>
#include <string>

#include "phonebook/tl_api.h"
#include "phonebook/user_registry.h"

namespace kvt::phone {

struct Settings {
  char fileName[MAX_PATH] = {};
  KeyWordInfo keywords{};
  uint16_t currentSearchItem = 1;
  uint16_t currentSearchKeyword = 11;
  uint16_t currentSearchCondition = 0;
  int32_t furiganaTab = 1;
  PhoneBookColumn phoneBookColumns{};
  PhoneBookSort phoneBookSort{0, 2, 1};
  RecipentsColumn recipientColumns{};
  SearchInfo searchInfo{0, 1, 0};
};

// Sets the defaults, then reads what the registry holds; keywordValue names the keyword list value.
void ReadSettings(UserRegistry& registry, const std::string& keywordValue, Settings& settings);
// Writes every number; true when the last key could be opened or created.
bool WriteSettings(UserRegistry& registry, const Settings& settings);
bool WriteKeywords(UserRegistry& registry, const std::string& keywordValue, const Settings& settings);

}  // namespace kvt::phone
