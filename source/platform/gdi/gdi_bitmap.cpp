#include "platform/gdi/gdi_bitmap.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <variant>

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr WORD kLargestPalette = 1024;
constexpr LONG kLargestSide = 32768;

struct Bitmap {
  LONG width = 0;
  LONG height = 0;
  WORD bitsPixel = 32;
  std::vector<DWORD> pixels;  // 0x00RRGGBB, or 0/1 for a monochrome bitmap; top row first
};

struct Palette {
  std::vector<PALETTEENTRY> entries;
};

struct Icon {
  kvt::test::IconPicture picture;
};

struct DisplayContext {
  HPALETTE selected = nullptr;
};

using GdiObject = std::variant<Bitmap, Palette, Icon, DisplayContext>;

// Handles are the addresses of the objects held here.
struct ObjectTable {
  std::mutex lock;
  std::unordered_map<const void*, std::unique_ptr<GdiObject>> objects;
  HPALETTE lastRealized = nullptr;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

// The palette a context starts with: the 20 static colours of the display.
HPALETTE DefaultPalette() {
  static Palette palette{{{0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
                          {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
                          {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
                          {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
                          {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}}};
  return reinterpret_cast<HPALETTE>(&palette);
}

template <class T, class H>
H Add(T object) {
  auto holder = std::make_unique<GdiObject>(std::move(object));
  const void* key = holder.get();
  ObjectTable& table = Table();
  std::lock_guard guard(table.lock);
  table.objects.emplace(key, std::move(holder));
  return reinterpret_cast<H>(const_cast<void*>(key));
}

// The live object of that kind behind a handle; call with the table locked.
template <class T>
T* Find(const void* handle) {
  if (handle == nullptr) return nullptr;
  ObjectTable& table = Table();
  auto it = table.objects.find(handle);
  return it == table.objects.end() ? nullptr : std::get_if<T>(it->second.get());
}

const Palette* FindPalette(HPALETTE handle) {
  if (handle == DefaultPalette()) return reinterpret_cast<const Palette*>(handle);
  return Find<Palette>(handle);
}

bool Remove(const void* handle) {
  ObjectTable& table = Table();
  std::lock_guard guard(table.lock);
  return table.objects.erase(handle) == 1;
}

DWORD Rgb(BYTE red, BYTE green, BYTE blue) {
  return (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) | blue;
}

size_t DibRowBytes(LONG width, WORD bitCount) { return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4; }

// The colour of palette index i of a DIB's colour table.
DWORD TableColor(const BITMAPINFO* info, UINT usage, const Palette* selected, DWORD i) {
  const DWORD used = info->bmiHeader.biClrUsed;
  const DWORD count = used != 0 ? used : 1u << info->bmiHeader.biBitCount;
  if (i >= count) return 0;
  // The table follows the header, whatever its size.
  const BYTE* table = reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize;
  if (usage == DIB_PAL_COLORS) {
    WORD index = 0;
    std::memcpy(&index, table + i * sizeof(WORD), sizeof index);
    if (selected == nullptr || index >= selected->entries.size()) return 0;
    const PALETTEENTRY& e = selected->entries[index];
    return Rgb(e.peRed, e.peGreen, e.peBlue);
  }
  RGBQUAD q;
  std::memcpy(&q, table + i * sizeof(RGBQUAD), sizeof q);
  return Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

DWORD DibPixel(const BYTE* row, LONG x, WORD bitCount, const BITMAPINFO* info, UINT usage, const Palette* selected) {
  switch (bitCount) {
    case 1: return TableColor(info, usage, selected, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return TableColor(info, usage, selected, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF);
    case 8: return TableColor(info, usage, selected, row[x]);
    case 24: return Rgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    default: return Rgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
  }
}

bool ReadDibPixels(Bitmap& bitmap, const BITMAPINFOHEADER& header, const void* bits, const BITMAPINFO* info,
                   UINT usage, const Palette* selected) {
  const WORD bitCount = header.biBitCount;
  if (bits == nullptr || header.biCompression != BI_RGB) return false;
  if (bitCount <= 8 && info == nullptr) return false;
  const size_t stride = DibRowBytes(bitmap.width, bitCount);
  const bool topDown = header.biHeight < 0;
  for (LONG y = 0; y < bitmap.height; ++y) {
    const LONG stored = topDown ? y : bitmap.height - 1 - y;
    const BYTE* row = static_cast<const BYTE*>(bits) + static_cast<size_t>(stored) * stride;
    for (LONG x = 0; x < bitmap.width; ++x) {
      bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = DibPixel(row, x, bitCount, info, usage, selected);
    }
  }
  return true;
}

bool SizeFits(LONG width, LONG height) { return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide; }

}  // namespace

extern "C" {

HDC WINAPI GetDC(HWND) { return Add<DisplayContext, HDC>(DisplayContext{DefaultPalette()}); }

int WINAPI ReleaseDC(HWND, HDC dc) {
  {
    std::lock_guard guard(Table().lock);
    if (Find<DisplayContext>(dc) == nullptr) return 0;
  }
  return Remove(dc) ? 1 : 0;
}

HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
  if (header == nullptr || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  const WORD bitCount = header->biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return nullptr;
  if (header->biHeight == std::numeric_limits<LONG>::min()) return nullptr;
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (!SizeFits(header->biWidth, height) || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
  Bitmap bitmap{header->biWidth, height, 32, std::vector<DWORD>(static_cast<size_t>(header->biWidth) * height, 0)};
  if ((init & CBM_INIT) != 0) {
    std::lock_guard guard(Table().lock);
    const DisplayContext* context = Find<DisplayContext>(dc);
    const Palette* selected = context != nullptr ? FindPalette(context->selected) : nullptr;
    if (!ReadDibPixels(bitmap, *header, bits, info, usage, selected)) return nullptr;
  }
  return Add<Bitmap, HBITMAP>(std::move(bitmap));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (!SizeFits(width, height) || planes != 1 || (bitCount != 1 && bitCount != 32)) return nullptr;
  Bitmap bitmap{width, height, static_cast<WORD>(bitCount), std::vector<DWORD>(static_cast<size_t>(width) * height, 0)};
  if (bits != nullptr) {
    const size_t stride = (static_cast<size_t>(width) * bitCount + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
      const BYTE* row = static_cast<const BYTE*>(bits) + static_cast<size_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        DWORD& pixel = bitmap.pixels[static_cast<size_t>(y) * width + x];
        if (bitCount == 1) {
          pixel = (row[x / 8] >> (7 - x % 8)) & 1;
        } else {
          pixel = Rgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        }
      }
    }
  }
  return Add<Bitmap, HBITMAP>(std::move(bitmap));
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palVersion != kPaletteVersion || palette->palNumEntries == 0 ||
      palette->palNumEntries > kLargestPalette) {
    return nullptr;
  }
  Palette copy;
  copy.entries.resize(palette->palNumEntries);
  std::memcpy(copy.entries.data(), palette->palPalEntry, palette->palNumEntries * sizeof(PALETTEENTRY));
  return Add<Palette, HPALETTE>(std::move(copy));
}

HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  std::lock_guard guard(Table().lock);
  DisplayContext* context = Find<DisplayContext>(dc);
  if (context == nullptr || FindPalette(palette) == nullptr) return nullptr;
  HPALETTE previous = context->selected;
  context->selected = palette;
  return previous;
}

UINT WINAPI RealizePalette(HDC dc) {
  ObjectTable& table = Table();
  std::lock_guard guard(table.lock);
  const DisplayContext* context = Find<DisplayContext>(dc);
  if (context == nullptr) return GDI_ERROR;
  const Palette* palette = FindPalette(context->selected);
  if (palette == nullptr) return GDI_ERROR;
  // The default palette's static colours are always in the system palette: nothing new is mapped.
  if (context->selected == DefaultPalette()) return 0;
  table.lastRealized = context->selected;
  return static_cast<UINT>(palette->entries.size());
}

HICON WINAPI CreateIconIndirect(const ICONINFO* info) {
  if (info == nullptr) return nullptr;
  Icon icon;
  {
    std::lock_guard guard(Table().lock);
    const Bitmap* mask = Find<Bitmap>(info->hbmMask);
    if (mask == nullptr) return nullptr;
    const Bitmap* color = Find<Bitmap>(info->hbmColor);
    if (info->hbmColor != nullptr && color == nullptr) return nullptr;
    const LONG height = color != nullptr ? mask->height : mask->height / 2;
    if (height == 0 || (color != nullptr && (color->width != mask->width || color->height != mask->height))) {
      return nullptr;
    }
    kvt::test::IconPicture& picture = icon.picture;
    picture.width = mask->width;
    picture.height = height;
    const size_t n = static_cast<size_t>(mask->width) * height;
    picture.color.resize(n);
    picture.transparent.resize(n);
    for (size_t i = 0; i < n; ++i) {
      // A colour mask counts its non-black pixels as set.
      picture.transparent[i] = mask->pixels[i] != 0;
      if (color != nullptr) {
        picture.color[i] = color->pixels[i];
      } else {
        picture.color[i] = mask->pixels[n + i] != 0 ? 0x00FFFFFF : 0;
      }
    }
  }
  return Add<Icon, HICON>(std::move(icon));
}

BOOL WINAPI DestroyIcon(HICON icon) {
  {
    std::lock_guard guard(Table().lock);
    if (Find<Icon>(icon) == nullptr) return FALSE;
  }
  return Remove(icon) ? TRUE : FALSE;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  {
    ObjectTable& table = Table();
    std::lock_guard guard(table.lock);
    if (Find<Bitmap>(object) == nullptr && Find<Palette>(object) == nullptr) return FALSE;
    if (table.lastRealized == object) table.lastRealized = nullptr;
  }
  return Remove(object) ? TRUE : FALSE;
}

}  // extern "C"

namespace kvt::test {

std::optional<IconPicture> InspectIcon(HICON icon) {
  std::lock_guard guard(Table().lock);
  const Icon* found = Find<Icon>(icon);
  if (found == nullptr) return std::nullopt;
  return found->picture;
}

std::optional<std::vector<PALETTEENTRY>> InspectPalette(HPALETTE palette) {
  std::lock_guard guard(Table().lock);
  const Palette* found = FindPalette(palette);
  if (found == nullptr) return std::nullopt;
  return found->entries;
}

HPALETTE LastRealizedPalette() {
  std::lock_guard guard(Table().lock);
  return Table().lastRealized;
}

size_t LiveGdiObjects() {
  std::lock_guard guard(Table().lock);
  return Table().objects.size();
}

}  // namespace kvt::test
