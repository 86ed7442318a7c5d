/*
 * Turns module resources into icons and bitmaps, and makes the standard system icons as squares of
 * one colour. LoadIconW sends a null module to SystemIcon and others to LoadModuleIcon, which
 * chooses one image of a group; IconFromImage then joins that image's colour and mask bitmaps into
 * an icon. Module icons asked for by number are kept in a locked cache, which ForgetLoadedIcons
 * empties and IconResourceId searches. Bitmaps are made anew on each call.
 */
#include "platform/user/images.h"

#include "platform/gdi/gdi_bitmap.h"
#include "platform/res/image_resource.h"
#include "platform/res/resource.h"
#include "platform/user/user_reset.h"
#include "platform/user/window.h"
#include "platform/win/system.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr int kIconSide = 32;

HICON ImagesFail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The resource's bytes, or null (last error set by FindResourceW).
const BYTE* ResourceBytes(HINSTANCE instance, LPCWSTR name, LPCWSTR type, size_t& size) {
  HRSRC found = FindResourceW(instance, name, type);
  if (found == nullptr) return nullptr;
  size = SizeofResource(instance, found);
  return static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
}

// A colour bitmap of a parsed DIB: its header (with the picture's own height) and colour table.
HBITMAP ColourBitmap(const BYTE* data, const kvt::res::DibView& dib) {
  DWORD headerSize = 0;
  std::memcpy(&headerSize, data, sizeof(headerSize));
  const size_t tableSize = static_cast<size_t>(dib.colorCount) * sizeof(RGBQUAD);
  // The header is rebuilt at its plain size with the colour table right behind it, where
  // CreateDIBitmap looks for it; in the resource a longer header may stand between them.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + tableSize);
  BITMAPINFOHEADER header{};
  std::memcpy(&header, data, sizeof(header));
  header.biSize = sizeof(BITMAPINFOHEADER);
  // An icon's stored height counts the picture and its mask, such as 64 for 32 rows, so the parsed
  // height replaces it. A negative height marks rows stored top first.
  header.biHeight = dib.topDown ? -dib.height : dib.height;
  std::memcpy(info.data(), &header, sizeof(header));
  if (tableSize != 0) std::memcpy(info.data() + sizeof(header), dib.colorTable, tableSize);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, dib.bits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                  DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// The icon's AND mask as a 1-bit bitmap: DIB rows (4-byte multiples, bottom row first) become rows
// of 2-byte multiples, top row first.
HBITMAP MaskBitmap(const kvt::res::DibView& dib) {
  // For a width of 48, a DIB row takes 8 bytes and a CreateBitmap row 6. The second is never
  // larger, so copying stride bytes stays within the source row and drops only padding.
  const size_t dibStride = ((static_cast<size_t>(dib.width) + 31) / 32) * 4;
  const size_t stride = ((static_cast<size_t>(dib.width) + 15) / 16) * 2;
  std::vector<BYTE> rows(stride * static_cast<size_t>(dib.height));
  for (LONG y = 0; y < dib.height; ++y) {
    // In a bottom-up mask of 32 rows, row 0 of the result comes from row 31.
    const LONG from = dib.topDown ? y : dib.height - 1 - y;
    std::memcpy(rows.data() + static_cast<size_t>(y) * stride, dib.andMask + static_cast<size_t>(from) * dibStride, stride);
  }
  return CreateBitmap(dib.width, dib.height, 1, 1, rows.data());
}

// Accepts only an uncompressed picture with an AND mask; a PNG image or damaged data fails with
// ERROR_INVALID_DATA.
HICON IconFromImage(const BYTE* data, size_t size) {
  kvt::res::DibView dib;
  if (data == nullptr || !kvt::res::ParseDib(data, size, true, dib) || dib.png || dib.andMask == nullptr) {
    return ImagesFail(ERROR_INVALID_DATA);
  }
  HBITMAP colour = ColourBitmap(data, dib);
  HBITMAP mask = MaskBitmap(dib);
  HICON icon = nullptr;
  if (colour != nullptr && mask != nullptr) {
    ICONINFO info{TRUE, 0, 0, mask, colour};
    icon = CreateIconIndirect(&info);
  }
  // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not the icon was
  // made. Either may be null if only one was created.
  if (colour != nullptr) DeleteObject(colour);
  if (mask != nullptr) DeleteObject(mask);
  return icon != nullptr ? icon : ImagesFail(ERROR_INVALID_DATA);
}

// The system's standard icons: a plain picture each, one colour per kind.
HICON SystemIcon(ULONG_PTR id) {
  // The numbers are those of IDI_APPLICATION to IDI_WINLOGO in images.h; any other number fails as
  // not found.
  static constexpr struct {
    ULONG_PTR id;
    DWORD colour;
  } kIcons[] = {{32512, 0x00C0C0C0}, {32513, 0x00FF0000}, {32514, 0x000000FF}, {32515, 0x00FFFF00},
                {32516, 0x000000FF}, {32517, 0x00008000}};
  for (const auto& known : kIcons) {
    if (known.id != id) continue;
    std::vector<DWORD> pixels(kIconSide * kIconSide, known.colour);
    HBITMAP colour = CreateBitmap(kIconSide, kIconSide, 1, 32, pixels.data());
    HBITMAP mask = CreateBitmap(kIconSide, kIconSide, 1, 1, nullptr);  // all opaque
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
  }
  return ImagesFail(ERROR_RESOURCE_NAME_NOT_FOUND);
}

// The lock guards the map. The key pairs module and number, since two modules may use the same
// number for different icons.
struct IconCache {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, ULONG_PTR>, HICON> icons;  // numbered icons, loaded once per module
};

IconCache& Cache() {
  // Never deleted, so it has no destructor at exit and code that runs during shutdown can still
  // use it.
  static auto* cache = new IconCache();
  return *cache;
}

// Works in two steps: the group resource lists the available images with their sizes and depths,
// and the chosen entry's id then names the RT_ICON resource that holds the pixels.
HICON LoadModuleIcon(HINSTANCE instance, LPCWSTR name) {
  size_t size = 0;
  const BYTE* group = ResourceBytes(instance, name, RT_GROUP_ICON, size);
  if (group == nullptr) return nullptr;
  std::vector<kvt::res::GroupIconEntry> entries;
  if (!kvt::res::ParseGroupIcon(group, size, entries) || entries.empty()) return ImagesFail(ERROR_INVALID_DATA);
  // Nearest to 32 x 32, then the most colours.
  const auto distance = [](const kvt::res::GroupIconEntry& entry) {
    // The width is stored in a byte, where 0 stands for 256.
    const int side = entry.width == 0 ? 256 : entry.width;
    return side > kIconSide ? side - kIconSide : kIconSide - side;
  };
  const kvt::res::GroupIconEntry* best = &entries.front();
  for (const auto& entry : entries) {
    // Among widths 16, 32 and 48 the distances are 16, 0 and 16, so 32 wins; of two 32-wide images
    // with 4 and 8 bits, the 8-bit one wins. On a full tie the earlier entry stays.
    if (distance(entry) < distance(*best) || (distance(entry) == distance(*best) && entry.bitCount > best->bitCount)) best = &entry;
  }
  const BYTE* image = ResourceBytes(instance, MAKEINTRESOURCEW(best->id), RT_ICON, size);
  // The group exists but names an image that does not, so the lookup's error is replaced by one
  // for damaged data.
  if (image == nullptr) return ImagesFail(ERROR_INVALID_DATA);
  return IconFromImage(image, size);
}

}  // namespace

namespace kvt::user {

void ForgetLoadedIcons() {
  IconCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  // Destroys the icons themselves, so handles that LoadIconW returned from the cache must not be
  // used after this.
  for (const auto& [key, icon] : cache.icons) DestroyIcon(icon);
  cache.icons.clear();
}

}  // namespace kvt::user

namespace kvt::test {

std::optional<ULONG_PTR> IconResourceId(HICON icon) {
  IconCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  for (const auto& [key, loaded] : cache.icons) {
    if (loaded == icon) return key.second;
  }
  return std::nullopt;
}

}  // namespace kvt::test

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
  if (name == nullptr) return ImagesFail(ERROR_INVALID_PARAMETER);
  if (instance == nullptr) return IS_INTRESOURCE(name) ? SystemIcon(reinterpret_cast<ULONG_PTR>(name)) : ImagesFail(ERROR_RESOURCE_NAME_NOT_FOUND);
  // A string name has no number to form a cache key from, so it is loaded directly.
  if (!IS_INTRESOURCE(name)) return LoadModuleIcon(instance, name);
  IconCache& cache = Cache();
  const auto key = std::make_pair(instance, reinterpret_cast<ULONG_PTR>(name));
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    if (auto found = cache.icons.find(key); found != cache.icons.end()) return found->second;
  }
  HICON icon = LoadModuleIcon(instance, name);
  // The lock is not held while loading. A failure is not cached, so a later call tries again.
  if (icon != nullptr) {
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.icons.emplace(key, icon);
  }
  return icon;
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  size_t size = 0;
  const BYTE* data = name == nullptr ? nullptr : ResourceBytes(instance, name, RT_BITMAP, size);
  if (data == nullptr) return nullptr;
  kvt::res::DibView dib;
  if (!kvt::res::ParseDib(data, size, false, dib) || dib.png) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HBITMAP bitmap = ColourBitmap(data, dib);
  if (bitmap == nullptr) SetLastError(ERROR_INVALID_DATA);
  return bitmap;
}

// The requested width and height are ignored: pictures keep their stored size, and icons are
// chosen for 32 x 32.
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int, int, UINT flags) {
  if ((flags & LR_LOADFROMFILE) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  switch (type) {
    case IMAGE_BITMAP: return LoadBitmapW(instance, name);
    case IMAGE_ICON: return LoadIconW(instance, name);
    case IMAGE_CURSOR: return LoadCursorW(instance, name);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}
