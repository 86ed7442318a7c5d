/*
 * Moves a stamp between the devmode and a StampInfo record, item by item, and tells the page which
 * items changed. Loading a stamp goes from the store through uiStampEntryToDevmode into
 * uiStampSetInfoToDevmode; uiStampGetInfoFromDevmode is the way back. Neither the load nor the
 * write marks anything as changed, so a caller follows them with uiAddStampChangedId, and with
 * uiStampNameTblUpDate when the list of names is affected. The last function derives a stamp name
 * from its text.
 */
#include "pages/stamp/stamp_record.h"

#include "core/devmode/ddm_access.h"
#include "core/stamps/stamp_store.h"
#include "core/ui_services/ui_data.h"
#include "framework/control_common.h"
#include "framework/page_tables.h"
#include "platform/win/codepage.h"

#include <cstring>
#include <string>

namespace {

constexpr DDMID kStampRecordName = 0x0129, kStampRecordNameList = 0x012A, kStampRecordText = 0x012B, kStampRecordColorNumber = 0x012C, kStampRecordColor = 0x012D,
                kStampRecordFrame = 0x012E, kStampRecordPosition = 0x012F, kFont = 0x0130, kStampRecordLight = 0x0507, kStampRecordRepeat = 0x0508,
                kStampRecordFreeColor = 0x073F;
constexpr LONG kStampRecordPageWindowId = 17;
constexpr int kStampRecordNameBytes = 32;

bool StampRecordReadNumber(DDMID id, void* devmode, void* printerData, DWORD* out) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != DdmOk) return false;
  *out = static_cast<DWORD>(value);
  return true;
}

// Reads the item first to learn its type and size, which the write passes back unchanged. An item
// that cannot be read is therefore never written.
bool StampRecordWriteNumber(DDMID id, void* devmode, void* printerData, DWORD value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &current) != DdmOk) return false;
  return ddm_SetValue(id, devmode, printerData, type, size, &value) == DdmOk;
}

// Copies a string item of at most maxChars characters into a fixed field (room for maxChars + 1).
bool ReadField(DDMID id, void* devmode, void* printerData, WCHAR* field, DWORD maxChars) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The value of a string item is a pointer to its characters, so the type is checked before it is
  // used as one.
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != DdmOk || type != DdmTypeWStr || value == 0) {
    return false;
  }
  const auto* text = reinterpret_cast<const WCHAR*>(value);
  // The tighter of the two limits applies: an item of 20 bytes with maxChars 32 is read for at
  // most 10 characters. A size of 0 sets no limit of its own, and maxChars alone holds.
  const DWORD room = size != 0 ? std::min<DWORD>(maxChars, size / sizeof(WCHAR)) : maxChars;
  DWORD n = 0;
  while (n < room && text[n] != u'\0') ++n;
  std::memcpy(field, text, n * sizeof(WCHAR));
  // With n equal to maxChars this writes the last element, hence the extra character the field
  // must have.
  field[n] = u'\0';
  return true;
}

}  // namespace

std::u16string uiStampReadText(DDMID id, void* devmode, void* printerData, DWORD maxChars) {
  std::u16string text(maxChars + 1, u'\0');
  if (!ReadField(id, devmode, printerData, text.data(), maxChars)) return {};
  // Drops the unused rest of the buffer, so that size() and empty() reflect the text and not
  // maxChars.
  text.resize(std::u16string_view(text.c_str()).size());
  return text;
}

BOOL uiStampWriteText(DDMID id, void* devmode, void* printerData, std::u16string_view text) {
  const std::u16string copy(text);
  const WCHAR* data = copy.c_str();
  // The size counts the terminator: a text of two characters is stored as 6 bytes. The copy above
  // provides that terminator, which a string_view need not have.
  const auto bytes = static_cast<DWORD>((copy.size() + 1) * sizeof(WCHAR));
  // A string is passed as the address of its pointer, not as the pointer itself. The font is
  // written the same way.
  return ddm_SetValue(id, devmode, printerData, DdmTypeWStr, bytes, &data) == DdmOk;
}

// Everything is collected in a local record and copied out at the end, so a failing item leaves
// the caller's record untouched.
BOOL uiStampGetInfoFromDevmode(HWND, CdddHandle*, void* devmode, void* printerData, StampInfo* record) {
  if (record == nullptr || devmode == nullptr) return FALSE;
  StampInfo stamp{};
  DWORD colorNumber = 0, frame = 0, position = 0;
  DWORD type = 0, size = 0;
  ULONG_PTR font = 0;
  // The chain stops at the first item that fails. The font comes last, and its size is tested
  // because a full LOGFONTW is copied from it below.
  const bool ok = ReadField(kStampRecordName, devmode, printerData, stamp.szName, kStampNameChars) &&
                  ReadField(kStampRecordText, devmode, printerData, stamp.szText, kStampTextChars) &&
                  StampRecordReadNumber(kStampRecordColor, devmode, printerData, &stamp.dwFreeColor) &&
                  StampRecordReadNumber(kStampRecordColorNumber, devmode, printerData, &colorNumber) &&
                  StampRecordReadNumber(kStampRecordLight, devmode, printerData, &stamp.dwFlags) &&
                  StampRecordReadNumber(kStampRecordFrame, devmode, printerData, &frame) &&
                  StampRecordReadNumber(kStampRecordPosition, devmode, printerData, &position) &&
                  StampRecordReadNumber(kStampRecordRepeat, devmode, printerData, &stamp.dwFlags2) &&
                  ddm_GetValue(kFont, devmode, printerData, &type, &size, &font) == DdmOk && font != 0 &&
                  size >= sizeof(LOGFONTW);
  if (!ok) return FALSE;
  stamp.dwColor = colorNumber & 0xFF;
  stamp.wFrame = static_cast<WORD>(frame);
  stamp.wPosition = static_cast<WORD>(position);
  std::memcpy(&stamp.lfFont, reinterpret_cast<const void*>(font), sizeof(LOGFONTW));
  // The font is copied as raw bytes, so its face name may lack a terminator; the last character is
  // given up for one.
  stamp.lfFont.lfFaceName[LF_FACESIZE - 1] = u'\0';
  *record = stamp;
  return TRUE;
}

// Items are written in turn until one is refused. Those before it stay written, so after 0 the
// devmode may hold a mix of the old and the new stamp.
BOOL uiStampSetInfoToDevmode(const StampInfo& record, void* devmode, void* printerData) {
  // The record is const, so the terminators are set in a copy. They bound the texts, which are
  // measured up to their first null when they are written.
  StampInfo stamp = record;
  stamp.szName[kStampNameChars] = u'\0';
  stamp.szText[kStampTextChars] = u'\0';
  stamp.lfFont.lfFaceName[LF_FACESIZE - 1] = u'\0';
  const LOGFONTW* font = &stamp.lfFont;
  return uiStampWriteText(kStampRecordName, devmode, printerData, stamp.szName) &&
         uiStampWriteText(kStampRecordText, devmode, printerData, stamp.szText) &&
         StampRecordWriteNumber(kStampRecordColor, devmode, printerData, stamp.dwFreeColor) &&
         StampRecordWriteNumber(kStampRecordColorNumber, devmode, printerData, stamp.dwColor & 0xFF) &&
         StampRecordWriteNumber(kStampRecordLight, devmode, printerData, stamp.dwFlags != 0 ? 1 : 0) &&
         StampRecordWriteNumber(kStampRecordFrame, devmode, printerData, stamp.wFrame) &&
         StampRecordWriteNumber(kStampRecordPosition, devmode, printerData, stamp.wPosition) &&
         StampRecordWriteNumber(kStampRecordRepeat, devmode, printerData, stamp.dwFlags2 != 0 ? 1 : 0) &&
         ddm_SetValue(kFont, devmode, printerData, DdmTypeLogFont, sizeof(LOGFONTW), &font) == DdmOk;
}

int uiStampEntryToDevmode(LPCWSTR name, HWND dialog, int mode, CdddHandle* ddd, void* devmode, void* printerData) {
  const UiData* ui = dialog != nullptr ? uiGetUiData(dialog) : nullptr;
  HANDLE printer = ui != nullptr ? ui->printer : nullptr;
  StampInfo record{};
  // The NONE mode ignores a name even when one is given, and the store is then asked with a null
  // name.
  const bool named = name != nullptr && *name != u'\0' && mode != UI_STAMP_ENTRY_NONE;
  const int found = qvStamp_GetStampInfo(printer, named ? name : nullptr, &record,
                                         mode == UI_STAMP_ENTRY_BUILT_IN, ddd);
  if (found != kStampOk) return UI_STAMP_ENTRY_NOT_FOUND;
  // Only the texts are emptied. Font, colour, frame and position of the default stamp are still
  // written, which leaves the devmode with usable values while no stamp is chosen.
  if (mode == UI_STAMP_ENTRY_NONE) {
    record.szName[0] = u'\0';
    record.szText[0] = u'\0';
  }
  return uiStampSetInfoToDevmode(record, devmode, printerData) ? UI_STAMP_ENTRY_OK : UI_STAMP_ENTRY_WRITE_FAILED;
}

BOOL uiAddStampChangedId(MsgInfo* info) {
  // Besides the stamp items themselves the list holds the fifteen ids 0x0131 to 0x013F, the first
  // of which is the stamp's font face choice. The name list 0x012A is left out because
  // uiStampNameTblUpDate adds it.
  static constexpr DDMID kChanged[] = {kStampRecordName,  kStampRecordText,  kStampRecordColor, kStampRecordFreeColor, kStampRecordLight, kStampRecordFrame, kStampRecordPosition,
                                       kStampRecordRepeat, kStampRecordColorNumber, kFont, kStampRecordColorNumber, 0x0131, 0x0132, 0x0133,
                                       0x0134, 0x0135, 0x0136, 0x0137, 0x0138, 0x0139, 0x013A, 0x013B,
                                       0x013C, 0x013D, 0x013E, 0x013F};
  static_assert(std::size(kChanged) == 26);
  return uiAddChangedId(info, kChanged, static_cast<LONG>(std::size(kChanged)));
}

BOOL uiStampNameTblUpDate(HWND dialog, MsgInfo* info, LONG controlId) {
  if (dialog == nullptr || info == nullptr) return FALSE;
  // A failed remake does not stop the redisplay; it is only reported as the return value. Failing
  // to mark the items does end the function early.
  const BOOL remade = uiSelectinfoReMake(dialog, kStampRecordPageWindowId, kStampRecordNameList);
  static constexpr DDMID kChanged[] = {kStampRecordName, kStampRecordNameList};
  if (!uiAddChangedId(info, kChanged, 2)) return FALSE;
  // Reported by the control that caused it, so that the list itself is filled again.
  uiSetUpDateMsgInfo(info, TRUE, info->changedIds, uiSameIdTbl(dialog, kStampRecordPageWindowId, controlId));
  return remade;
}

// The limit is in bytes, not characters. After 31 single-byte characters a double-byte one would
// reach 33, so the name ends at 31 bytes and no half character is left.
std::u16string uiStampNameFromText(std::u16string_view text) {
  const std::u16string wide(text);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  // The length includes the terminator, so 1 means an empty text and 0 a failed conversion. Both
  // give an empty name.
  if (bytes <= 1) return {};
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(), bytes, nullptr, nullptr);
  ansi.resize(static_cast<size_t>(bytes - 1));
  size_t cut = 0;
  while (cut < ansi.size()) {
    // A lead byte at the very end has no trail byte to pair with and counts as a single byte,
    // which keeps cut within the string.
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[cut])) && cut + 1 < ansi.size() ? 2 : 1;
    if (cut + step > kStampRecordNameBytes) break;
    cut += step;
  }
  // Converts exactly cut bytes, so neither the count nor the name includes a terminator. A cut of
  // 0 or a failed conversion gives an empty name.
  const int chars = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(cut), nullptr, 0);
  std::u16string name(static_cast<size_t>(chars), u'\0');
  if (chars > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(cut), name.data(), chars);
  return name;
}
