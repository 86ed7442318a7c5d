/*
 * Cleans file names, makes folder paths level by level and reads a default folder from the device
 * description.
 */
#include "framework/file_names.h"

#include "core/devmode/ddm_items.h"
#include "platform/win/file.h"

namespace {

constexpr std::u16string_view kNotInFileNames = u"\\/:,;*?\"<>|";

void MakeFolder(std::u16string_view path) {
  const std::u16string folder(path);
  CreateDirectoryW(folder.c_str(), nullptr);
}

}  // namespace

std::u16string uiComNotFileChar(std::u16string_view name) {
  std::u16string kept;
  for (char16_t c : name) {
    if (kNotInFileNames.find(c) == std::u16string_view::npos) kept.push_back(c);
  }
  return kept;
}

void uiCom_CreateDirectory(std::u16string_view path) {
  if (path.empty()) return;
  const size_t first = path.find(u'\\');
  if (first != std::u16string_view::npos) {
    // For C:\A\B the loop makes C:\A and the call after it makes C:\A\B; the drive part is
    // skipped.
    for (size_t at = path.find(u'\\', first + 1); at != std::u16string_view::npos; at = path.find(u'\\', at + 1)) {
      MakeFolder(path.substr(0, at));
    }
  }
  MakeFolder(path);
}

std::u16string uiComDefaultFolder(CdddHandle* ddd, DDMID item) {
  ULONG_PTR value = 0;
  WORD type = 0, status = 0;
  if (ddd == nullptr || !cdddGetDefaultDataInfo(ddd, item, &value, &type, &status)) return {};
  std::u16string folder;
  // The text is copied before cdddGetDefaultDataFree releases the value, which happens for every
  // type, not just for texts.
  if (type == DdmTypeWStr && value != 0) folder = reinterpret_cast<LPCWSTR>(value);
  cdddGetDefaultDataFree(value, type);
  return folder;
}
