/*
 * Builds, stores and frees the list of 20 paper slots that the dialog edits. Set-up takes paper
 * IDs and the size range from the model's papers, sizes from the spooler's forms and display names
 * from the table's printer data. Saving opens the printer with full access and writes the forms
 * first, then the items, both into the table's printer data and into a freshly read copy of the
 * printer's. The list hangs on the sheet's UiData between set-up and freeing, and its first node
 * carries the rights that decide what saving writes.
 */
#include "pages/device_dialogs/user_paper_store.h"

#include "core/ddd/ddd_read.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/store/printer_data_access.h"
#include "core/util/user_paper.h"
#include "framework/ui_queries.h"
#include "pages/device_dialogs/full_access_printer.h"
#include "pages/device_dialogs/user_paper_values.h"
#include "platform/spool/spooler.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <vector>

namespace {

// Each base is followed by one ID per slot index 0-19: 0x1701 + 20 is 0x1715 and 0x1715 + 20 is
// 0x1729, so a 21st slot would run into the next block.
constexpr DDMID kWidthItem = 0x1701, kLengthItem = 0x1715, kNameItem = 0x1729;
constexpr DWORD kNameItemBytes = 30;

// Writes one item into the dialog's printer data and the stored one.
bool WriteBoth(DDMID id, UiLParamTbl* table, BYTE* stored, DWORD type, DWORD size, const void* value) {
  return ddm_SetValue(id, table->current.devmode, table->current.printerData, type, size, value) == DdmOk &&
         ddm_SetValue(id, table->current.devmode, stored, type, size, value) == DdmOk;
}

// uiSaveDefineSize (with sizes) and uiSaveDefineName together: the items of every slot into the
// dialog's printer data and the printer's, stored once. 1 when stored.
bool SavePrinterData(HANDLE full, UiData* data, UiLParamTbl* table, const UsrPaperSlot* first, bool sizes) {
  // The printer's present data is read first, so items not written below go back with the values
  // they had.
  std::vector<BYTE> stored(kPrinterDataSize);
  if (!pd_GetPrinterData(full, stored.data(), data->ddd)) return false;
  WORD index = 0;
  for (const UsrPaperSlot* slot = first; slot != nullptr; slot = slot->next, ++index) {
    const DWORD width = slot->width, length = slot->length;
    const WCHAR* name = slot->displayName;
    if (sizes && (!WriteBoth(kWidthItem + index, table, stored.data(), DdmTypeU16, 2, &width) ||
                  !WriteBoth(kLengthItem + index, table, stored.data(), DdmTypeU16, 2, &length))) {
      return false;
    }
    // The address of the pointer is passed here, not the text itself, unlike the sizes, which are
    // passed by the address of the number.
    if (!WriteBoth(kNameItem + index, table, stored.data(), DdmTypeWStr, kNameItemBytes, &name)) return false;
  }
  // An early return above skips this store, so the printer keeps its data when an item was
  // refused.
  return pd_SetPrinterData(full, stored.data(), data->ddd, data->permission) != FALSE;
}

// A slot that fails is remembered in the result, but the slots after it are still tried.
bool SaveForms(HANDLE full, const UsrPaperSlot* first) {
  bool all = true;
  for (const UsrPaperSlot* slot = first; slot != nullptr; slot = slot->next) {
    // The buffer is zeroed and one character longer than the copy's limit, because u16string::copy
    // writes no end character.
    WCHAR name[USP_SPOOLER_FORM_CHARS + 1] = {};
    std::u16string(slot->formName).copy(name, USP_SPOOLER_FORM_CHARS);
    FORM_INFO_1W form{};
    form.Flags = FORM_USER;
    form.pName = name;
    // Form sizes are thousandths of a millimetre: a width of 2100 tenths becomes 210000.
    form.Size = {static_cast<LONG>(slot->width) * 100, static_cast<LONG>(slot->length) * 100};
    form.ImageableArea = {0, 0, form.Size.cx, form.Size.cy};
    // SetFormW changes only a form that exists, so a slot whose form is not there yet falls
    // through to AddFormW.
    if (!SetFormW(full, name, 1, reinterpret_cast<LPBYTE>(&form)) &&
        !AddFormW(full, 1, reinterpret_cast<LPBYTE>(&form))) {
      all = false;
    }
  }
  return all;
}

// Walks the model's papers: each user-definable one gives the next slot's paper ID; the last one's
// range holds for all slots.
void ReadModelPapers(CdddHandle* ddd, std::array<WORD, USP_SLOT_COUNT>& ids, DWORD range[4]) {
  int next = 0;
  // Indexes count from 1 and the walk ends at the first one without a record. A null handle gives
  // no papers, and the caller's zeros stay in ids and range.
  for (WORD index = 1; ddd != nullptr; ++index) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(TRUE, ddd->main, ddd->linked, DDD_CAT_PAPER, index, &record) != 0 || record == nullptr)
      break;
    const auto* paper = reinterpret_cast<const DddPaperData*>(record);
    // A paper counts as user-definable when its lower and upper limits differ in both axes.
    if (paper->paperLower.x != paper->paperUpper.x && paper->paperLower.y != paper->paperUpper.y) {
      // Papers beyond the 20th give no ID, yet they still overwrite the range.
      if (next < USP_SLOT_COUNT) ids[next++] = paper->h.id;
      range[0] = paper->paperLower.x;
      range[1] = paper->paperLower.y;
      range[2] = paper->paperUpper.x;
      range[3] = paper->paperUpper.y;
    }
    ddd_Free(&record);
  }
}

// The spooler form's size in tenths of a millimetre, or the A4 size when the form is missing.
void FormSize(HANDLE printer, LPWSTR name, WORD* width, WORD* length) {
  *width = USP_DEFAULT_WIDTH;
  *length = USP_DEFAULT_LENGTH;
  DWORD needed = 0;
  // Without a buffer this call only asks for the bytes needed; needed stays too small when there
  // is no such form, and the default size stands.
  GetFormW(printer, name, 1, nullptr, 0, &needed);
  if (needed < sizeof(FORM_INFO_1W)) return;
  std::vector<BYTE> buffer(needed);
  if (!GetFormW(printer, name, 1, buffer.data(), needed, &needed)) return;
  const auto* form = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  const LONG w = form->Size.cx / 100, l = form->Size.cy / 100;
  // A size that is zero or does not fit a WORD leaves the default for both axes, so width and
  // length never come from different sources.
  if (w <= 0 || l <= 0 || w > 0xFFFF || l > 0xFFFF) return;
  *width = static_cast<WORD>(w);
  *length = static_cast<WORD>(l);
}

// Only a trial: the handle is closed at once, and saving opens the printer again.
bool CanOpenWithFullAccess(HANDLE printer) {
  HANDLE full = uiOpenPrinterFullAccess(printer);
  if (full == nullptr) return false;
  ClosePrinter(full);
  return true;
}

}  // namespace

BOOL uiInitDefineInfo(UiData* data, UiLParamTbl* table) {
  if (data == nullptr || table == nullptr) return FALSE;
  std::array<WORD, USP_SLOT_COUNT> ids{};
  DWORD range[4] = {};
  ReadModelPapers(data->ddd, ids, range);
  // A list that already exists is filled again rather than replaced.
  if (data->userPaperList == nullptr) data->userPaperList = new (std::nothrow) UsrPaperSlot[USP_SLOT_COUNT]{};
  UsrPaperSlot* first = data->userPaperList;
  if (first == nullptr) return FALSE;
  first->widthSpinPos = first->lengthSpinPos = 0;
  first->messageShown = FALSE;
  first->unit = data->defaultUnit == USP_UNIT_INCH ? USP_UNIT_INCH : USP_UNIT_MM;
  // What could not be stored is not offered for editing.
  first->savable = CanOpenWithFullAccess(data->printer);
  // admin implies savable, so sizes are locked whenever the printer cannot be opened for storing.
  first->admin = uiCom_IsAdmin() && first->savable;
  for (WORD i = 0; i < USP_SLOT_COUNT; ++i) {
    UsrPaperSlot& slot = first[i];
    // The nodes are one array linked in index order, so they are freed together and never singly.
    slot.next = i + 1 < USP_SLOT_COUNT ? &first[i + 1] : nullptr;
    slot.paperId = ids[i];
    slot.leastWidth = range[0];
    slot.leastLength = range[1];
    slot.largestWidth = range[2];
    slot.largestLength = range[3];
    // One missing default name drops the whole list, so the caller finds either a complete list or
    // none.
    if (!qvLib_GetUsrDefPap_DefaultName(i, slot.formName, USP_FORM_NAME_CHARS)) {
      uiFreeDefineInfo(data);
      return FALSE;
    }
    FormSize(data->printer, slot.formName, &slot.width, &slot.length);
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    // A reused list may still hold an old name. The zeros also end the copy below, which fills at
    // most 32 of the 33 characters.
    std::fill(std::begin(slot.displayName), std::end(slot.displayName), u'\0');
    if (ddm_GetValue(kNameItem + i, table->current.devmode, table->current.printerData, &type, &size, &value) ==
            DdmOk &&
        value != 0) {
      const auto* name = reinterpret_cast<LPCWSTR>(value);
      // size is in bytes: 30 bytes allow 15 characters, and an earlier end character stops the
      // copy.
      const size_t chars = std::min<size_t>(size / sizeof(WCHAR), USP_DISPLAY_NAME_CHARS - 1);
      for (size_t n = 0; n < chars && name[n] != u'\0'; ++n) slot.displayName[n] = name[n];
    }
  }
  return TRUE;
}

void uiFreeDefineInfo(UiData* data) {
  if (data == nullptr || data->userPaperList == nullptr) return;
  delete[] data->userPaperList;
  // Clearing the pointer makes a second call return at the top.
  data->userPaperList = nullptr;
}

BOOL uiSaveDefineInfo(UiData* data, UiLParamTbl* table) {
  const UsrPaperSlot* first = data == nullptr ? nullptr : data->userPaperList;
  if (first == nullptr || table == nullptr) return FALSE;
  HANDLE full = uiOpenPrinterFullAccess(data->printer);
  if (full == nullptr) return first->savable ? FALSE : TRUE;  // nothing could be edited that needs storing
  const bool formsSaved = !first->admin || SaveForms(full, first);
  // SavePrinterData stands before formsSaved, so the items are still stored after a form failed,
  // while the result stays FALSE.
  const bool saved = SavePrinterData(full, data, table, first, first->admin != 0) && formsSaved;
  ClosePrinter(full);
  return saved ? TRUE : FALSE;
}
