/*
 * Supplies the preview tests with a resource module, GDI surfaces and hand-laid DIB bytes.
 * MakeBitmap and Surface take their pixel format from the screen's device context, so a test that
 * wants another depth must set the screen before it calls them. MakeDib and HeaderOf work on plain
 * memory and need no screen.
 */
#include "preview_fixture.h"

#include "platform/win/module.h"
#include "platform/win/test_hooks.h"

#include <cstring>

namespace kvt::previewtest {

void PreviewTest::TearDown() {
  if (resources_ != nullptr) FreeLibrary(resources_);
  resources_ = nullptr;
  // Puts the same screen back after each test, so that a depth chosen by one does not carry over
  // to the next.
  kvt::test::SetScreen(32, 96);
  SandboxTest::TearDown();
}

HMODULE PreviewTest::Resources() {
  // The first call installs and loads the file, and later calls return the same handle. After a
  // failure resources_ is still null, so the next call tries again.
  if (resources_ == nullptr) {
    const std::u16string path = u"C:\\kvtres.vrm";
    if (!kvt::test::InstallFile(KVT_BIN_DIR "/kvtres.vrm", path)) return nullptr;
    resources_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  return resources_;
}

HBITMAP MakeBitmap(int width, int height, const std::vector<DWORD>& pixels) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const DWORD c = pixels[static_cast<std::size_t>(y * width + x)];
      // RGB keeps red in the low byte, the reverse of the 0x00RRGGBB input, so the channels are
      // split first: 0xC80000 becomes RGB(200, 0, 0).
      SetPixel(dc, x, y, RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
    }
  }
  // The bitmap leaves the context before the context is deleted; the caller then owns it and must
  // delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

Surface::Surface(int width, int height) {
  HDC screen = GetDC(nullptr);
  dc = CreateCompatibleDC(screen);
  bitmap = CreateCompatibleBitmap(screen, width, height);
  old = SelectObject(dc, bitmap);
  ReleaseDC(nullptr, screen);
}

Surface::~Surface() {
  // A bitmap still selected into a context cannot be deleted, so the old object goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

std::vector<DWORD> Surface::Pixels() const { return kvt::test::InspectDc(dc).value().pixels; }

std::vector<BYTE> MakeDib(int width, int height, WORD bits, const std::vector<DWORD>& table,
                          const std::vector<BYTE>& rows, DWORD colorsUsed) {
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD) + rows.size());
  // colorsUsed is written as given and not derived from the table, so a test can describe a table
  // of another length than the one stored.
  const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB, 0, 0, 0, colorsUsed, 0};
  std::memcpy(dib.data(), &header, sizeof header);
  BYTE* at = dib.data() + sizeof header;
  for (DWORD c : table) {
    // RGBQUAD is stored blue, green, red: 0xC80000 gives 0, 0, 200.
    const RGBQUAD q{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
    std::memcpy(at, &q, sizeof q);
    at += sizeof q;
  }
  std::memcpy(at, rows.data(), rows.size());
  return dib;
}

// The reference points into the vector's buffer and is lost once the vector reallocates.
BITMAPINFOHEADER& HeaderOf(std::vector<BYTE>& dib) { return *reinterpret_cast<BITMAPINFOHEADER*>(dib.data()); }

}  // namespace kvt::previewtest
