// One INI file in memory: its lines as they are, with lookups by section and key and the edits the
// profile API makes.
#pragma once

#include "platform/win/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvt::profile {

enum class Encoding { kAnsi, kUtf16, kUtf8 };

class IniFile {
 public:
  // Reads a host file; false when it does not exist or cannot be read (the file is then empty).
  bool Load(const std::string& hostPath);
  // Writes the lines back in the file's encoding; false when that fails.
  bool Save(const std::string& hostPath) const;

  std::vector<std::u16string> SectionNames() const;
  // Key names of a section, nullopt when there is no such section.
  std::optional<std::vector<std::u16string>> KeyNames(std::u16string_view section) const;
  // The section's lines (blanks at both ends removed), without comments and empty lines.
  std::optional<std::vector<std::u16string>> SectionLines(std::u16string_view section) const;
  // The raw value of a key (blanks at both ends removed), nullopt when missing.
  std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;

  void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  // Each answers whether something was removed.
  bool DeleteKey(std::u16string_view section, std::u16string_view key);
  bool DeleteSection(std::u16string_view section);

 private:
  struct Range {
    size_t header;  // index of the "[name]" line
    size_t end;     // one past the section's last line
  };
  std::optional<Range> FindSection(std::u16string_view section) const;
  std::optional<size_t> FindKey(const Range& range, std::u16string_view key) const;

  std::vector<std::u16string> lines_;
  Encoding encoding_ = Encoding::kAnsi;
};

}  // namespace kvt::profile
