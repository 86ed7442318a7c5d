#include "core/constraint/const_all_items.h"

#include "core/constraint/const_engine.h"
#include "core/constraint/const_message.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "platform/win/win32.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr UINT kResetText = 389;
constexpr WORD kMethodNone = 0;
constexpr WORD kMethodEdit = 4;
constexpr WORD kMethodHidden = 6;

enum class ItemStep { kUnchanged, kChanged, kFailed };

// What one pass works with: the evaluation record and room for the settings before a change (kept
// off the heap: a large block per pass would cost more than the pass).
struct PassWork {
  ConstData* data;
  std::array<BYTE, kDevmodeLongSize> dmBefore;
  std::array<BYTE, kPrinterDataSize> pdBefore;
};

// Evaluates the item's current value in the defaults pass and writes the solutions of its rules; a
// change is described by the rules' warning text (none when it cannot be made).
ItemStep UpdateItem(HINSTANCE resource, CdddHandle* ddd, void* uiContext, void* devmode, void* printerData, DDMID id,
                PassWork& work, LPWSTR* message) {
  ConstData* data = work.data;
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &current) != DdmOk) return ItemStep::kFailed;
  const auto raw = static_cast<DWORD>(current);
  const void* value = type == DdmTypeWStr ? reinterpret_cast<const void*>(current) : &raw;
  cnstUtil_ClearConstInfo(data);
  if (const_UpdateConstDataX(kPassDefaults, uiContext, ddd, devmode, printerData, nullptr, id, static_cast<WORD>(type),
                             value, data, nullptr, FALSE) != kConstOk) {
    return ItemStep::kFailed;
  }
  if (data->rules7.array.count == 0 && data->rules8.array.count == 0) return ItemStep::kUnchanged;
  // Only a real difference counts as a change: a solution may write the value already there.
  auto& dmBefore = work.dmBefore;
  auto& pdBefore = work.pdBefore;
  std::memcpy(dmBefore.data(), devmode, kDevmodeLongSize);
  std::memcpy(pdBefore.data(), printerData, kPrinterDataSize);
  const ConstContext ctx{ddd, devmode, printerData};
  if (cnstDDD_ApplySolution(TRUE, ctx, nullptr, data->rules7.array.count, data->rules7.array.entries) == kConstFailure ||
      cnstDDD_ApplySolution(FALSE, ctx, nullptr, data->rules8.array.count, data->rules8.array.entries) == kConstFailure) {
    return ItemStep::kFailed;
  }
  const bool changed = std::memcmp(dmBefore.data(), devmode, kDevmodeLongSize) != 0 ||
                       std::memcmp(pdBefore.data(), printerData, kPrinterDataSize) != 0;
  if (!changed) return ItemStep::kUnchanged;
  if (message != nullptr) {
    const ConstItemValue test{id, static_cast<WORD>(type), value};
    ConstContext before{ddd, dmBefore.data(), pdBefore.data()};
    // The conflict is described against the settings it was found in.
    cnsMkMsg_MakeConfirm7or8(resource, before, test, *data, TRUE, message);
  }
  return ItemStep::kChanged;
}

CdmSkipListEntry* FindSkip(CdmSkipList* skip, WORD id) {
  for (WORD i = 0; i < skip->count; ++i) {
    if (skip->entries[i].id == id) return &skip->entries[i];
  }
  return nullptr;
}

void ShowResetError(HINSTANCE resource, HWND owner, WORD id) {
  WCHAR reason[256] = {};
  LoadStringW(resource, kResetText, reason, 256);
  char head[32];
  std::snprintf(head, sizeof head, "DDMID = 0x%0x", id);
  std::u16string text(head, head + std::strlen(head));
  text += reason;
  MessageBoxW(owner, text.c_str(), u"Default Set Err", MB_OK | MB_ICONERROR);
}

}  // namespace

INT cdmAllDataConstUpdate(HINSTANCE resource, CdddHandle* ddd, void* uiContext, void* devmode, void* printerData,
                          LPWSTR* message, HWND owner, CdmSkipList* skip, WORD* lastId) {
  if (ddd == nullptr || devmode == nullptr || printerData == nullptr || skip == nullptr || lastId == nullptr) return -1;
  if (message != nullptr) *message = nullptr;
  for (WORD i = 0; i < skip->count; ++i) skip->entries[i].changed = 0;
  std::unique_ptr<ConstData, void (*)(ConstData*)> data(const_AllocConstData(), const_FreeConstData);
  if (data == nullptr) return -1;
  PassWork work{data.get(), {}, {}};

  for (const CdmHandlerRow& row : cdmRowsInKeyOrder()) {
    WORD method = 0, status = 0;
    if (!cdddGetSelectMethod(ddd, row.id, &method, &status)) continue;
    if (method == kMethodNone) return -1;
    if (method == kMethodEdit || method == kMethodHidden) continue;
    const ItemStep step = UpdateItem(resource, ddd, uiContext, devmode, printerData, row.id, work, message);
    if (step == ItemStep::kFailed) return -1;
    if (step == ItemStep::kUnchanged) continue;
    if (CdmSkipListEntry* entry = FindSkip(skip, row.id)) {
      entry->changed = 1;  // it keeps changing: leave it and report it at the end
      if (message != nullptr && *message != nullptr) {
        GlobalFree(*message);
        *message = nullptr;
      }
      continue;
    }
    if (row.id == *lastId) {
      if (skip->count >= skip->capacity) {
        if (message != nullptr && *message != nullptr) GlobalFree(*message);
        if (message != nullptr) *message = nullptr;
        return -1;
      }
      skip->entries[skip->count++] = CdmSkipListEntry{row.id, 1};
    }
    *lastId = row.id;
    return 2;
  }
  for (WORD i = 0; i < skip->count; ++i) {
    if (skip->entries[i].changed != 0) {
      ShowResetError(resource, owner, skip->entries[i].id);
      return -1;
    }
  }
  return 1;
}
