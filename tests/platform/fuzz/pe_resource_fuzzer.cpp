// Resource-only PE modules from arbitrary bytes: the resource directory is read, every dialog
// template, icon group, icon and bitmap parsed, and every resource found, loaded and its strings read
// through the module functions of a data module opened from a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/res/data_module.h"
#include "platform/res/dialog_template.h"
#include "platform/res/image_resource.h"
#include "platform/res/pe_image.h"
#include "platform/res/resource.h"
#include "platform/res/resource_index.h"

namespace {

// The numbers Win32 fixes for its predefined resource types.
constexpr WORD kBitmap = 2, kIcon = 3, kDialog = 5, kString = 6, kGroupIcon = 14;

// Win32 passes a numeric id in the pointer value itself, as MAKEINTRESOURCE does. For a name the
// result points into the key, which must outlive its use.
LPCWSTR Argument(const kvt::res::ResourceKey& key) {
  return key.IsId() ? reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(key.id)) : key.name.c_str();
}

// The parsers' results are dropped, since the point is to run them on any bytes. Types given by
// name are skipped, as the switch works on numbers.
void ParseEach(const std::vector<kvt::res::ResourceEntry>& entries) {
  for (const kvt::res::ResourceEntry& e : entries) {
    if (!e.type.IsId()) continue;
    switch (e.type.id) {
      case kDialog: {
        kvt::res::DialogTemplate dialog;
        kvt::res::ParseDialogTemplate(e.data, e.size, dialog);
        break;
      }
      case kGroupIcon: {
        std::vector<kvt::res::GroupIconEntry> icons;
        kvt::res::ParseGroupIcon(e.data, e.size, icons);
        break;
      }
      case kBitmap:
      case kIcon: {
        kvt::res::DibView dib;
        kvt::res::ParseDib(e.data, e.size, e.type.id == kIcon, dib);
        break;
      }
      default: break;
    }
  }
}

// Looks up again, through the module functions, the entries that the direct read of the same bytes
// produced.
void ReadThroughModule(const std::string& path, const std::vector<kvt::res::ResourceEntry>& entries) {
  HMODULE module = kvt::res::LoadDataModule(path);
  if (module == nullptr) return;
  for (const kvt::res::ResourceEntry& e : entries) {
    HRSRC found = FindResourceExW(module, Argument(e.type), Argument(e.name), e.language);
    if (found == nullptr) continue;
    HGLOBAL loaded = LoadResource(module, found);
    volatile const void* bytes = LockResource(loaded);
    (void)bytes;
    SizeofResource(module, found);
    if (e.type.IsId() && e.type.id == kString && e.name.IsId() && e.name.id > 0) {
      // A string block holds 16 strings and blocks count from 1, so block 2 covers ids 16 to 31.
      for (UINT id = (e.name.id - 1u) * 16; id < e.name.id * 16u; ++id) {
        WCHAR wide[512];
        char ansi[512];
        LoadStringW(module, id, wide, 512);
        LoadStringA(module, id, ansi, 512);
        LPCWSTR in_place = nullptr;
        // A buffer length of 0 makes LoadStringW store a pointer to the string in the resource
        // instead of copying it, hence the cast of a pointer's address.
        LoadStringW(module, id, reinterpret_cast<LPWSTR>(&in_place), 0);
      }
    }
    FreeResource(loaded);
  }
  kvt::res::FreeDataModule(module);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<kvt::res::ResourceEntry> entries;
  std::string reason;
  if (!kvt::res::ReadPeResources(data, size, entries, reason)) return 0;
  ParseEach(entries);
  // Built once per process: each input overwrites the same file, and the process id keeps parallel
  // runs apart.
  static const std::string path = "/tmp/kvt-pe-fuzz-" + std::to_string(getpid()) + ".vrm";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  // Closing flushes the bytes, so the module loader below sees the whole input.
  std::fclose(f);
  ReadThroughModule(path, entries);
  return 0;
}
