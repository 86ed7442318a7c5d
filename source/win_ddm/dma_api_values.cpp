// The DMA_* functions for single items: numbers, strings and fonts.
#include "core/scrambler/scrambler.h"
#include "platform/win/win32.h"
#include "win_ddm/dma_api_item.h"
#include "win_ddm/dma_fax_sheet.h"
#include "win_ddm/dma_field_tables.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_text.h"
#include "win_ddm/kvtdma.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kLogFontABytes = sizeof(DmaLogFontA);
// The face name at 28 follows five 4-byte numbers (20 bytes) and eight single-byte fields.
static_assert(kLogFontABytes == DMA_LOGFONTA_SIZE && offsetof(DmaLogFontA, lfFaceName) == 28);
constexpr size_t kAnsiFaceBytes = sizeof(DmaLogFontA::lfFaceName);
// The eight byte fields (italic ... pitch and family) sit alike in both layouts.
constexpr size_t kFontBytesAt = offsetof(DmaLogFontA, lfItalic);
constexpr size_t kFontByteCount = 8;
// Both font functions move these eight bytes with one memcpy at the same offset on each side, so a
// layout difference must stop the build.
static_assert(kFontBytesAt == offsetof(LOGFONTW, lfItalic));

// A number item: DMA_OK, or the code for a string or font item.
int NumberItem(const DmaAccessInfo& info, DWORD dmaId, DmaItemRef* item) {
  // Cover-sheet texts live in the fax block, so their ids are answered before the item lookup.
  if (dma_FindFaxSheetField(dmaId) != nullptr) return DMA_ERR_IS_STRING;
  if (int found = dma_LookUp(info, dmaId, item); found != DMA_OK) return found;
  if (item->storedType == DdmTypeWStr) return DMA_ERR_IS_STRING;
  if (item->storedType == DdmTypeLogFont) return DMA_ERR_IS_FONT;
  return DMA_OK;
}

// The lookup's own error is passed on unchanged; DMA_ERR_NOT_STRING means that the item exists but
// has another type.
int StringItem(const DmaAccessInfo& info, DWORD dmaId, DmaItemRef* item) {
  if (int found = dma_LookUp(info, dmaId, item); found != DMA_OK) return found;
  return item->storedType == DdmTypeWStr ? DMA_OK : DMA_ERR_NOT_STRING;
}

// A string item gets its own code, while a number item gets DMA_ERR_NOT_STRING, the same code that
// StringItem uses.
int FontItem(const DmaAccessInfo& info, DWORD dmaId, DmaItemRef* item) {
  if (int found = dma_LookUp(info, dmaId, item); found != DMA_OK) return found;
  if (item->storedType == DdmTypeWStr) return DMA_ERR_IS_STRING;
  return item->storedType == DdmTypeLogFont ? DMA_OK : DMA_ERR_NOT_STRING;
}

// The item's text into buffer when it fits *length bytes with its NUL; else the needed size.
int CopyText(const DmaItemRef& item, char* buffer, uint32_t* length) {
  std::string ansi;
  if (!dma_ItemText(item, &ansi)) return DMA_ERR_FAILED;
  return dma_CopyOut(ansi, buffer, length);
}

// A password is kept scrambled and Base64-encoded; an empty one as an empty string.
int StorePassword(const DmaAccessInfo& info, const DmaItemRef& item, const std::string& plain) {
  std::string encoded;
  if (!plain.empty()) {
    const INT length = static_cast<INT>(plain.size());
    // The room is worked out from the plain length, as the encoded text is longer than the
    // password itself.
    const INT room = VLXEncryptAndBinToB64BuffSize(length);
    std::vector<char> text(static_cast<size_t>(room));
    INT written = 0;
    if (VLXEncryptAndBinToB64(reinterpret_cast<const BYTE*>(plain.data()), length, text.data(), &written, room) !=
        kVlxOk) {
      return DMA_ERR_FAILED;
    }
    // Only the characters reported as written are kept, not the whole buffer.
    encoded.assign(text.data(), static_cast<size_t>(written));
  }
  return dma_StoreText(info, item, encoded, false);
}

}  // namespace

extern "C" {

int32_t DMA_GetValue(const DmaAccessInfo* info, uint32_t dmaId, uint32_t* value) {
  if (info == nullptr || value == nullptr) return DMA_ERR_FAILED;
  *value = 0;
  // The caller's value is already 0 here, so any failure from now on leaves it 0.
  DmaItemRef item;
  if (int found = NumberItem(*info, dmaId, &item); found != DMA_OK) return found;
  // The buffer starts at zero so that an item filling only its first two bytes, say 34 12, reads
  // as 0x00001234 without stray high bytes.
  DWORD type = 0, size = 0, buffer = 0;
  if (dma_GetValue(item.id, info->devmode, info->printerData, &type, &size, &buffer, nullptr) != DdmOk) {
    return DMA_ERR_FAILED;
  }
  *value = buffer;
  return DMA_OK;
}

int32_t DMA_SetValue(const DmaAccessInfo* info, uint32_t dmaId, uint32_t value) {
  if (info == nullptr) return DMA_ERR_FAILED;
  DmaItemRef item;
  if (int found = NumberItem(*info, dmaId, &item); found != DMA_OK) return found;
  DWORD size = 0;
  // The size is the item's, not that of the 32-bit argument. With a size of 2, the value
  // 0x00012345 is passed on as the bytes 45 23, so the caller must keep values within the item's
  // range.
  if (!dma_GetDataSize(item.id, item.storedType, &size)) return DMA_ERR_FAILED;
  // Little-endian: the first bytes of the value are its low bytes, which a smaller item takes.
  if (dma_SetValue(item.id, info->devmode, info->printerData, item.storedType, size, &value) != DdmOk) {
    return DMA_ERR_FAILED;
  }
  return DMA_OK;
}

int32_t DMA_GetStringData(const DmaAccessInfo* info, uint32_t dmaId, char* buffer, uint32_t* length) {
  if (info == nullptr || length == nullptr) return DMA_ERR_FAILED;
  // Has to come before StringItem, since these texts are kept in the caller's fax block and not
  // among the items.
  if (dma_FindFaxSheetField(dmaId) != nullptr) return local_GetFaxSheetString(dmaId, info->faxAddressInfo, buffer, length);
  DmaItemRef item;
  if (int found = StringItem(*info, dmaId, &item); found != DMA_OK) return found;
  const DWORD password = dma_PasswordChars(dmaId);
  // A password item reports its limit for the plain text, because what is stored is the longer
  // encoded form.
  const DWORD largest = password != 0 ? password : dma_LargestChars(item);
  // Without a buffer this is a size query, and *length must then be 0. It is also the only use a
  // password item allows.
  if (buffer == nullptr) {
    if (*length != 0) return DMA_ERR_FAILED;
    *length = largest;
    return DMA_ERR_BUFFER_SIZE;
  }
  if (password != 0) return DMA_ERR_FAILED;  // a password's plain text is never handed out
  // The buffer must have room for the item's largest text, not just the present one: with a
  // largest size of 64, a length of 10 is refused even for a three-letter text.
  // DMA_GetStringData_StrLength asks only for the present text's size.
  if (*length < largest) {
    *length = largest;
    return DMA_ERR_BUFFER_SIZE;
  }
  return CopyText(item, buffer, length);
}

int32_t DMA_SetStringData(const DmaAccessInfo* info, uint32_t dmaId, const char* text, uint32_t length) {
  if (info == nullptr || text == nullptr) return DMA_ERR_FAILED;
  const std::string ansi = dma_AnsiWithin(text, length);
  // The fax function checks the block pointer and the length itself.
  if (dma_FindFaxSheetField(dmaId) != nullptr) return local_SetFaxSheetString(dmaId, info->faxAddressInfo, ansi);
  DmaItemRef item;
  if (int found = StringItem(*info, dmaId, &item); found != DMA_OK) return found;
  if (const DWORD password = dma_PasswordChars(dmaId); password != 0) {
    // The limit applies to the stated length and includes the limit itself: with a limit of 16, a
    // length of 16 passes and 17 is too long. An ordinary text of length 16 would already be
    // refused by an item of 16 characters, because its NUL needs a place too.
    if (length > password) return DMA_ERR_TOO_LONG;
    return StorePassword(*info, item, ansi);
  }
  // A text of the item's whole length would leave no room for its NUL.
  if (length >= dma_LargestChars(item)) return DMA_ERR_TOO_LONG;
  return dma_StoreText(*info, item, ansi, false);
}

int32_t DMA_GetStringData_StrLength(const DmaAccessInfo* info, uint32_t dmaId, char* buffer, uint32_t* length) {
  if (info == nullptr || length == nullptr) return DMA_ERR_FAILED;
  DmaItemRef item;
  if (int found = StringItem(*info, dmaId, &item); found != DMA_OK) return found;
  // A null buffer with length 0 goes on to CopyText, which reports the size that the present text
  // needs.
  if (buffer == nullptr && *length != 0) return DMA_ERR_FAILED;
  return CopyText(item, buffer, length);
}

int32_t DMA_SetStringData_StrLength(const DmaAccessInfo* info, uint32_t dmaId, const char* text, uint32_t length) {
  if (info == nullptr || text == nullptr) return DMA_ERR_FAILED;
  DmaItemRef item;
  if (int found = StringItem(*info, dmaId, &item); found != DMA_OK) return found;
  // No length is tested here, unlike in DMA_SetStringData; the final true is what tells
  // dma_StoreText the two callers apart.
  return dma_StoreText(*info, item, dma_AnsiWithin(text, length), true);
}

int32_t DMA_GetLogFontData(const DmaAccessInfo* info, uint32_t dmaId, DmaLogFontA* font, uint32_t* size) {
  if (info == nullptr || size == nullptr) return DMA_ERR_FAILED;
  DmaItemRef item;
  // The item is checked before the size query, so an id that is not a font gets its item error
  // even when only the size is asked for.
  if (int found = FontItem(*info, dmaId, &item); found != DMA_OK) return found;
  if (font == nullptr && *size != 0) return DMA_ERR_FAILED;
  if (font == nullptr || *size < kLogFontABytes) {
    *size = kLogFontABytes;
    return DMA_ERR_BUFFER_SIZE;
  }
  LOGFONTW wide;
  // Copied out bytewise because the item's address need not be aligned for a LOGFONTW.
  std::memcpy(&wide, item.address, sizeof wide);
  std::string face;
  if (!dma_ToAnsi(dma_WideWithin(wide.lfFaceName, sizeof wide.lfFaceName), &face)) return DMA_ERR_FAILED;
  // Zeroed so that the face name ends in a NUL: the copy below fills at most all but the last byte
  // of the field.
  DmaLogFontA out{};
  out.lfHeight = wide.lfHeight;
  out.lfWidth = wide.lfWidth;
  out.lfEscapement = wide.lfEscapement;
  out.lfOrientation = wide.lfOrientation;
  out.lfWeight = wide.lfWeight;
  std::memcpy(reinterpret_cast<BYTE*>(&out) + kFontBytesAt, reinterpret_cast<const BYTE*>(&wide) + kFontBytesAt,
              kFontByteCount);
  std::memcpy(out.lfFaceName, face.data(), dma_AnsiCut(face, kAnsiFaceBytes - 1));
  *font = out;
  return DMA_OK;
}

int32_t DMA_SetLogFontData(const DmaAccessInfo* info, uint32_t dmaId, const DmaLogFontA* font, uint32_t size) {
  if (info == nullptr || font == nullptr) return DMA_ERR_FAILED;
  DmaItemRef item;
  if (int found = FontItem(*info, dmaId, &item); found != DMA_OK) return found;
  // The size must match exactly. Larger and smaller structures get different codes, and nothing is
  // stored for either.
  if (size > kLogFontABytes) return DMA_ERR_TOO_LONG;
  if (size < kLogFontABytes) return DMA_ERR_BUFFER_SIZE;
  const std::string face = dma_AnsiWithin(font->lfFaceName, kAnsiFaceBytes);
  std::u16string wideFace;
  // The whole field may be used here because this text is only converted; room for the NUL is kept
  // when the wide name is stored below.
  if (!dma_ToWide(std::string_view(face).substr(0, dma_AnsiCut(face, kAnsiFaceBytes)), &wideFace)) {
    return DMA_ERR_FAILED;
  }
  // Zeroed first so that no stray stack bytes reach the stored font.
  LOGFONTW wide{};
  wide.lfHeight = font->lfHeight;
  wide.lfWidth = font->lfWidth;
  wide.lfEscapement = font->lfEscapement;
  wide.lfOrientation = font->lfOrientation;
  wide.lfWeight = font->lfWeight;
  std::memcpy(reinterpret_cast<BYTE*>(&wide) + kFontBytesAt, reinterpret_cast<const BYTE*>(font) + kFontBytesAt,
              kFontByteCount);
  // The name is cut to LF_FACESIZE - 1 units so that it fits with its NUL, which is why the result
  // is not tested.
  dma_PutWide(wide.lfFaceName, sizeof wide.lfFaceName, std::u16string_view(wideFace).substr(0, LF_FACESIZE - 1));
  // For a font, dma_SetValue takes the address of a pointer to the structure, whereas DMA_SetValue
  // passes the address of the number itself.
  const LOGFONTW* pointer = &wide;
  if (dma_SetValue(item.id, info->devmode, info->printerData, DdmTypeLogFont, sizeof wide, &pointer) != DdmOk) {
    return DMA_ERR_FAILED;
  }
  return DMA_OK;
}

}  // extern "C"
