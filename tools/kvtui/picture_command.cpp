#include "picture_command.h"

#include "bmp_draw.h"
#include "graphics_picture.h"
#include "layout_preview.h"

#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"

#include <cstdio>
#include <cstdlib>

namespace kvt::ui {
namespace {

constexpr int kWidth = 200, kHeight = 130;

// The item's value from the settings; items not given keep the picture's defaults.
WORD ReadItem(const PictureOptions& options, DWORD id, ULONG_PTR* value) {
  const auto found = options.items.find(id);
  if (found == options.items.end()) return 1;
  *value = found->second;
  return 0;
}

kvt::preview::BmpResult BuildLayer(const PictureOptions& options, HMODULE module, kvt::preview::UiPalette& palette,
                                   kvt::preview::UiLayer& layer, kvt::preview::Background& background) {
  if (options.picture == "layout") {
    background = kvt::preview::Background::kPatterned;
    kvt::preview::LayoutPreviewOption option;
    const auto reader = [&](DWORD id, bool, ULONG_PTR* value) { return ReadItem(options, id, value); };
    if (kvt::preview::bmp_GetLayoutOption(reader, option) != 0) return kvt::preview::BmpResult::kSettingUnread;
    std::vector<kvt::ui::UiLayerRow> rows;
    const auto status = kvt::preview::bmp_CollectLayoutRows(option, {false, true}, rows);
    if (status != kvt::preview::BmpResult::kDone) return status;
    return kvt::preview::bmp_MakeLayerFromRows(module, module, nullptr, rows, palette, layer);
  }
  background = kvt::preview::Background::kPlain;
  const auto item = [&](DWORD id, std::int32_t fallback) {
    ULONG_PTR value = 0;
    return ReadItem(options, id, &value) == 0 ? static_cast<std::int32_t>(value) : fallback;
  };
  const kvt::preview::GraphicsSettings settings{item(0x10E, 2), item(0x10F, 1), item(0x186, 0), item(0x125, 1),
                                                true, true};
  return kvt::preview::bmp_MakeLayerGraphics(module, nullptr, settings, palette, layer);
}

unsigned long Number(const std::string& text, bool& ok) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  ok = ok && !text.empty() && end != nullptr && *end == '\0';
  return value;
}

}  // namespace

bool AddItemSetting(const std::string& text, PictureOptions& options) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) return false;
  bool ok = true;
  const unsigned long id = Number(text.substr(0, equals), ok);
  const unsigned long value = Number(text.substr(equals + 1), ok);
  if (ok) options.items[id] = value;
  return ok;
}

int RenderPicture(const PictureOptions& options) {
  if (options.picture != "layout" && options.picture != "graphics") {
    std::fprintf(stderr, "kvtui: unknown picture \"%s\" (layout or graphics)\n", options.picture.c_str());
    return 2;
  }
  if (!kvt::test::SetScreen(options.bitsPerPixel, 96)) {
    std::fprintf(stderr, "kvtui: a screen of %d bits per pixel is not offered\n", options.bitsPerPixel);
    return 2;
  }
  HMODULE module = kvt::res::LoadDataModule(options.module);
  if (module == nullptr) {
    std::fprintf(stderr, "kvtui: %s is not a resource module\n", options.module.c_str());
    return 1;
  }
  int exitCode = 1;
  {
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    kvt::preview::Background background = kvt::preview::Background::kPlain;
    const auto built = BuildLayer(options, module, palette, layer, background);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, surface);
    if (built != kvt::preview::BmpResult::kDone) {
      std::fprintf(stderr, "kvtui: no picture for these settings (status %d)\n", static_cast<int>(built));
    } else if (kvt::preview::bmp_DrawLayerOnSpecifiedDC(module, nullptr, dc, RECT{0, 0, kWidth, kHeight}, layer,
                                                        palette.Get(), {true, true, background}) !=
               kvt::preview::BmpResult::kDone) {
      std::fprintf(stderr, "kvtui: drawing the picture failed\n");
    } else if (!kvt::test::WritePng(surface, options.png)) {
      std::fprintf(stderr, "kvtui: cannot write %s\n", options.png.c_str());
    } else {
      std::printf("picture %s: %zu parts -> %s\n", options.picture.c_str(), layer.Parts().size(), options.png.c_str());
      exitCode = 0;
    }
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  kvt::res::FreeDataModule(module);
  return exitCode;
}

}  // namespace kvt::ui
