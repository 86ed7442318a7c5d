// Shared pieces of the preview tests: a screen of a chosen depth, the resource module loaded as
// data, small bitmaps and DIBs built by hand, and a plain compositor to compare pictures with.
#pragma once

#include "support/sandbox_fixture.h"
#include "ui_layer.h"

#include <cstdint>
#include <vector>

namespace kvt::previewtest {

class PreviewTest : public kvt::test::SandboxTest {
 protected:
  void TearDown() override;
  // kvtres.vrm from the build, loaded as data; freed at teardown.
  HMODULE Resources();

 private:
  HMODULE resources_ = nullptr;
};

// A bitmap compatible with the screen holding the pixels (0x00RRGGBB, top row first).
HBITMAP MakeBitmap(int width, int height, const std::vector<DWORD>& pixels);

// A memory context with a surface of the size, and its pixels.
struct Surface {
  Surface(int width, int height);
  ~Surface();
  std::vector<DWORD> Pixels() const;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// A bottom-up BI_RGB DIB: header, colour table, rows (each padded to 4 bytes).
std::vector<BYTE> MakeDib(int width, int height, WORD bits, const std::vector<DWORD>& table,
                          const std::vector<BYTE>& rows, DWORD colorsUsed = 0);
BITMAPINFOHEADER& HeaderOf(std::vector<BYTE>& dib);

}  // namespace kvt::previewtest
