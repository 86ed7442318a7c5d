/*
 * Creates, selects and deletes the bitmaps, palettes and icons kept in the shared object table,
 * and lets tests look at them. Creating calls check their arguments, build the object as a local
 * value and return the handle AddObject gives, so a rejected call adds nothing. Lock() is held
 * while handles are looked up or added, because Find returns pointers to shared objects. A palette
 * is selected into a context before it is realized, and a selected object cannot be deleted.
 */
#include "platform/gdi/gdi_bitmap.h"

#include "platform/gdi/draw_record.h"
#include "platform/gdi/gdi_dib.h"
#include "platform/gdi/gdi_format.h"
#include "platform/res/module_registry.h"

#include <cstring>

using namespace kvt::gdi;

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr WORD kLargestPalette = 1024;

// The palette RealizePalette last took from a context, guarded by Lock(). DeleteObject clears it
// along with the palette, so it does not keep a handle that is gone.
HPALETTE g_lastRealized = nullptr;

// The depth of bitmaps compatible with a context: the screen's, or 1 for a memory context that holds a
// monochrome bitmap.
WORD CompatibleDepth(const Dc* context) {
  // A null context falls through to the screen's depth, which lets CreateDIBitmap work without
  // one.
  if (context != nullptr && context->kind == DcKind::Memory) {
    const Bitmap* held = Find<Bitmap>(context->state.bitmap);
    if (held != nullptr && held->bitsPixel == 1) return 1;
  }
  return static_cast<WORD>(TheScreen().bitsPixel);
}

}  // namespace

extern "C" {

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!SizeFits(width, height)) return nullptr;
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr) return nullptr;
  return static_cast<HBITMAP>(AddObject(MakeBitmap(width, height, CompatibleDepth(context))));
}

HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  if (header == nullptr || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  const WORD bitCount = header->biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return nullptr;
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (header->biHeight == INT32_MIN || !SizeFits(header->biWidth, height)) return nullptr;
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return nullptr;
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  Bitmap bitmap = MakeBitmap(header->biWidth, height, CompatibleDepth(context));
  if ((init & CBM_INIT) != 0) {
    if (bits == nullptr || info == nullptr) return nullptr;
    // The header given apart describes the pixels; the info block gives the colour table.
    std::vector<BYTE> block(header->biSize + 256 * sizeof(RGBQUAD), 0);
    std::memcpy(block.data(), header, sizeof(BITMAPINFOHEADER));
    auto* merged = reinterpret_cast<BITMAPINFO*>(block.data());
    // Only the first 40 bytes of the header are copied, though it may claim a longer size, say
    // 124. Set back to 40, it agrees with the colour table placed right behind byte 40.
    merged->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    auto dib = ViewDib(merged, usage);
    if (!dib) return nullptr;
    // The table is copied after ViewDib because the view supplies its length, and before DibColors
    // reads it: 16 entries take 32 bytes as palette indexes and 64 as RGBQUADs.
    const size_t tableBytes = dib->tableCount * (usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD));
    std::memcpy(block.data() + sizeof(BITMAPINFOHEADER), reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize,
                tableBytes);
    const Palette* palette = context != nullptr ? FindPalette(context->state.palette) : nullptr;
    std::vector<DWORD> row(static_cast<size_t>(dib->width));
    const std::vector<DWORD> colors = DibColors(*dib, palette);
    for (LONG y = 0; y < dib->height; ++y) {
      ReadDibRow(*dib, bits, y, colors, row.data());
      for (LONG x = 0; x < dib->width; ++x) {
        bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = ValueOfColor(bitmap, row[static_cast<size_t>(x)]);
      }
    }
    bitmap.image = true;
    bitmap.resourceId = kvt::res::BitmapResourceHolding(bits);
  }
  return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (!SizeFits(width, height) || planes != 1 || (bitCount != 1 && bitCount != 32)) return nullptr;
  Bitmap bitmap = MakeBitmap(width, height, static_cast<WORD>(bitCount));
  if (bits != nullptr) {
    // Rows are padded to whole 16-bit words: 17 monochrome pixels give (17 + 15) / 16 * 2 = 4
    // bytes, and 3 pixels of 32 bits give 12.
    const size_t stride = (static_cast<size_t>(width) * bitCount + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
      const BYTE* row = static_cast<const BYTE*>(bits) + static_cast<size_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        DWORD& pixel = bitmap.pixels[static_cast<size_t>(y) * width + x];
        if (bitCount == 1) {
          // The leftmost pixel is the high bit of its byte: x = 10 reads byte 1 shifted right by
          // 5.
          pixel = (row[x / 8] >> (7 - x % 8)) & 1;
        } else {
          pixel = Rgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        }
      }
    }
  }
  Guard guard(Lock());
  return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palVersion != kPaletteVersion || palette->palNumEntries == 0 ||
      palette->palNumEntries > kLargestPalette) {
    return nullptr;
  }
  Palette copy;
  copy.entries.resize(palette->palNumEntries);
  std::memcpy(copy.entries.data(), palette->palPalEntry, palette->palNumEntries * sizeof(PALETTEENTRY));
  Guard guard(Lock());
  return static_cast<HPALETTE>(AddObject(std::move(copy)));
}

// Both handles are checked before anything changes, so a failed call leaves the old palette
// selected. The returned handle lets the caller put the previous palette back.
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr || FindPalette(palette) == nullptr) return nullptr;
  HPALETTE previous = context->state.palette;
  context->state.palette = palette;
  NoteSelectedPalette(dc, palette);
  return previous;
}

// The default palette returns 0 and leaves the last realized handle alone. Another palette is
// recorded and its full entry count returned, as no matching against the system colours is done
// here.
UINT WINAPI RealizePalette(HDC dc) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr) return GDI_ERROR;
  const Palette* palette = FindPalette(context->state.palette);
  if (palette == nullptr) return GDI_ERROR;
  // The default palette's static colours are always in the system palette: nothing new is mapped.
  if (context->state.palette == DefaultPalette()) return 0;
  g_lastRealized = context->state.palette;
  return static_cast<UINT>(palette->entries.size());
}

UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
  Guard guard(Lock());
  if (Find<Dc>(dc) == nullptr || TheScreen().bitsPixel != 8) return 0;
  const std::vector<DWORD>& table = SystemPalette();
  if (entries == nullptr) return static_cast<UINT>(table.size());
  UINT copied = 0;
  // Stops at the end of the table or after count entries, whichever comes first: with 256 colours,
  // start 250 and count 20 copy 6 entries, and a start past the end copies none.
  for (UINT i = start; i < table.size() && copied < count; ++i, ++copied) {
    entries[copied] = {static_cast<BYTE>(table[i] >> 16), static_cast<BYTE>(table[i] >> 8), static_cast<BYTE>(table[i]), 0};
  }
  return copied;
}

HICON WINAPI CreateIconIndirect(const ICONINFO* info) {
  if (info == nullptr) return nullptr;
  Guard guard(Lock());
  Bitmap* mask = Find<Bitmap>(info->hbmMask);
  if (mask == nullptr) return nullptr;
  Bitmap* color = Find<Bitmap>(info->hbmColor);
  // A null colour handle means a monochrome icon, while a handle that is not a live bitmap is an
  // error.
  if (info->hbmColor != nullptr && color == nullptr) return nullptr;
  // A mask without colour holds two pictures, so 32 x 64 gives a 32 x 32 icon; a mask one row high
  // halves to 0 and is rejected.
  const LONG height = color != nullptr ? mask->height : mask->height / 2;
  if (height == 0 || (color != nullptr && (color->width != mask->width || color->height != mask->height))) {
    return nullptr;
  }
  // A DIB section's pixels may have been changed through its memory, so they are fetched before
  // being read.
  LoadDib(*mask);
  if (color != nullptr) LoadDib(*color);
  Icon icon;
  kvt::test::IconPicture& picture = icon.picture;
  picture.width = mask->width;
  picture.height = height;
  const size_t n = static_cast<size_t>(mask->width) * height;
  picture.color.resize(n);
  picture.transparent.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // A colour mask counts its non-black pixels as set.
    picture.transparent[i] = ColorOfValue(*mask, mask->pixels[i]) != 0;
    if (color != nullptr) {
      picture.color[i] = ColorOfValue(*color, color->pixels[i]);
    } else {
      // The XOR half starts n pixels in, after the AND half: for a 32 x 64 mask, at pixel 1024.
      picture.color[i] = ColorOfValue(*mask, mask->pixels[n + i]) != 0 ? 0x00FFFFFF : 0;
    }
  }
  return static_cast<HICON>(AddObject(std::move(icon)));
}

BOOL WINAPI DestroyIcon(HICON icon) {
  Guard guard(Lock());
  return RemoveKind<Icon>(icon) ? TRUE : FALSE;
}

// Objects selected into a context stay until they are selected out; stock objects always stay.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
  Guard guard(Lock());
  GdiObject* found = FindObject(object);
  if (found == nullptr || IsStock(object)) return FALSE;
  if (std::holds_alternative<Icon>(*found) || std::holds_alternative<Dc>(*found)) return FALSE;
  if (IsSelected(object)) return FALSE;
  if (g_lastRealized == object) g_lastRealized = nullptr;
  return RemoveObject(object) ? TRUE : FALSE;
}

}  // extern "C"

namespace kvt::gdi {

SIZE IconSize(HICON icon) {
  Guard guard(Lock());
  const Icon* found = Find<Icon>(icon);
  return found == nullptr ? SIZE{0, 0} : SIZE{found->picture.width, found->picture.height};
}

}  // namespace kvt::gdi

namespace kvt::test {

// Returns a copy, made while the lock is held, so the caller may keep it after the icon is
// destroyed.
std::optional<IconPicture> InspectIcon(HICON icon) {
  Guard guard(Lock());
  const Icon* found = Find<Icon>(icon);
  if (found == nullptr) return std::nullopt;
  return found->picture;
}

std::optional<std::vector<PALETTEENTRY>> InspectPalette(HPALETTE palette) {
  Guard guard(Lock());
  const Palette* found = FindPalette(palette);
  if (found == nullptr) return std::nullopt;
  return found->entries;
}

HPALETTE LastRealizedPalette() {
  Guard guard(Lock());
  return g_lastRealized;
}

size_t LiveGdiObjects() {
  Guard guard(Lock());
  return CountLiveObjects();
}

}  // namespace kvt::test
