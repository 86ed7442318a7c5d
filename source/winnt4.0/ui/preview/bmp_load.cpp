/*
 * Turns a DIB, found as an RT_BITMAP resource or in caller-held bytes, into a bitmap for the
 * window's display format. Both entry points have CheckDib vet the bytes, then send the DIBs
 * picked by UsesSharedPalette through ThroughPalette and ConvertDIBToDDB and leave the rest to
 * GDI. The UiPalette passed by reference is the shared state: the first such DIB fills it and
 * later ones reuse it. The finished bitmap belongs to the caller.
 */
#include "bmp_load.h"

#include "platform/res/resource.h"
#include "platform/user/images.h"

#include <vector>

namespace kvt::preview {
namespace {

const RGBQUAD* ColorTable(const DibView& dib) {
  // The table starts biSize bytes in, not at a fixed 40, since CheckDib also accepts longer
  // headers.
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(dib.header) + dib.header->biSize);
}

// The palette route: the picture's palette is made from this DIB when it has none yet.
BmpResult ThroughPalette(HWND window, const DibView& dib, UiPalette& palette, HBITMAP* bitmap) {
  if (palette.Get() == nullptr) {
    HPALETTE made = CreateDIBPalette(dib);
    // UsesSharedPalette picks only DIBs with 256 table entries, so a null here means that
    // CreatePalette failed, not that the table was empty.
    if (made == nullptr) return BmpResult::kNoMemory;
    palette.Reset(made);
  }
  *bitmap = ConvertDIBToDDB(window, dib, palette.Get());
  return *bitmap != nullptr ? BmpResult::kDone : BmpResult::kDrawFailed;
}

}  // namespace

HPALETTE CreateDIBPalette(const DibView& dib) {
  if (dib.colorCount == 0) return nullptr;
  std::vector<BYTE> block(sizeof(LOGPALETTE) + dib.colorCount * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(dib.colorCount);
  const RGBQUAD* table = ColorTable(dib);
  for (DWORD i = 0; i < dib.colorCount; ++i) {
    // RGBQUAD stores blue first and PALETTEENTRY red first, so the fields are copied by name.
    logical->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
  return CreatePalette(logical);
}

HBITMAP ConvertDIBToDDB(HWND window, const DibView& dib, HPALETTE palette) {
  HDC windowDc = GetDC(window);
  if (windowDc == nullptr) return nullptr;
  HDC memory = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = nullptr;
  if (memory != nullptr) {
    HPALETTE old = SelectPalette(memory, palette, FALSE);
    RealizePalette(memory);
    const LONG width = dib.header->biWidth, height = dib.header->biHeight;
    // Made from the window's context: a fresh memory context holds a monochrome bitmap and would
    // yield a monochrome one.
    bitmap = CreateCompatibleBitmap(windowDc, width, height);
    // SetDIBits returns the number of rows it set; any other number than the height counts as
    // failure and the bitmap is dropped. The bitmap must not be selected into a context during the
    // call.
    if (bitmap != nullptr &&
        SetDIBits(memory, bitmap, 0, static_cast<UINT>(height), dib.bits, dib.info, DIB_RGB_COLORS) != height) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
    if (old != nullptr) SelectPalette(memory, old, FALSE);
    DeleteDC(memory);
  }
  ReleaseDC(window, windowDc);
  return bitmap;
}

BmpResult bmp_LoadBitmap(HMODULE module, HWND window, WORD bitmapId, UiPalette& palette, HBITMAP* bitmap) {
  if (module == nullptr || bitmap == nullptr) return BmpResult::kBadArgument;
  *bitmap = nullptr;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(bitmapId), RT_BITMAP);
  if (found == nullptr) return BmpResult::kResourceMissing;
  const void* data = LockResource(LoadResource(module, found));
  const auto dib = CheckDib(data, SizeofResource(module, found));
  if (!dib) return BmpResult::kResourceMissing;
  if (UsesSharedPalette(*dib)) return ThroughPalette(window, *dib, palette, bitmap);
  *bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(bitmapId));
  return *bitmap != nullptr ? BmpResult::kDone : BmpResult::kDrawFailed;
}

BmpResult bmp_CreateDIBitmap(HWND window, const void* data, std::size_t size, UiPalette& palette,
                             HBITMAP* bitmap) {
  if (data == nullptr || bitmap == nullptr) return BmpResult::kBadArgument;
  *bitmap = nullptr;
  const auto dib = CheckDib(data, size);
  if (!dib) return BmpResult::kResourceMissing;
  if (UsesSharedPalette(*dib)) return ThroughPalette(window, *dib, palette, bitmap);
  // CBM_INIT below copies the pixels into the new bitmap, so the caller's bytes need not outlive
  // the call.
  HDC windowDc = GetDC(window);
  if (windowDc == nullptr) return BmpResult::kDrawFailed;
  *bitmap = CreateDIBitmap(windowDc, dib->header, CBM_INIT, dib->bits, dib->info, DIB_RGB_COLORS);
  ReleaseDC(window, windowDc);
  return *bitmap != nullptr ? BmpResult::kDone : BmpResult::kDrawFailed;
}

}  // namespace kvt::preview
