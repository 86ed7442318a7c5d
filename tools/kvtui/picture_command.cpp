/*
 * Renders one of the driver's settings pictures into a PNG file without opening a sheet.
 * RenderPicture checks the options, loads the resource module and opens a ModelSession, which
 * installs the model's printer, starts the data core and holds the devmode the picture is built
 * from. Item settings are written into that devmode, Draw builds and paints the picture on a
 * memory bitmap, and WritePicture encodes it. The session uses the resource module, so it has to
 * end before the module is freed.
 */
#include "picture_command.h"

#include "bmp_draw.h"
#include "driver_core.h"
#include "picture_builders.h"
#include "picture_page_events.h"
#include "picture_paint.h"
#include "stamp_preview.h"

#include "core/devmode/ddm_access.h"
#include "core/util/device_kind.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "devmode_check.h"
#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "printer_hold.h"
#include "sandbox_printer.h"
#include "tool_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace kvt::ui {
namespace {

namespace pv = kvt::preview;

// The size in pixels of the bitmap and of the area the picture is drawn into.
constexpr int kWidth = 200, kHeight = 170;

// The picture names and the controls that show them (the stamp preview draws itself).
struct PictureKind {
  const char* name;
  int controlId;
};
constexpr int kStampControl = 1451;
const PictureKind kPictures[] = {{"layout", 1186},   {"graphics", 1285}, {"mixsize", 1527}, {"hardware", 1187},
                                 {"logo", 1217},     {"colour", 1282},   {"stamp", kStampControl}};

const PictureKind* FindPicture(const std::string& name) {
  for (const PictureKind& kind : kPictures) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

std::string Hex(unsigned long id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lX", id);
  return text;
}

// The model's printer in the sandbox, and the data core started for this process as a driver module
// starts it, so that items are read through kvtdma.
class ModelSession {
 public:
  explicit ModelSession(HMODULE resources) : resources_(resources) {}
  bool Open(const PictureOptions& options) {
    print::SandboxPrinterOptions setup;
    setup.dataFile = options.model == "mono" ? u"PM2200.DDD" : u"MFC4500.DDD";
    setup.printerName = options.model == "mono" ? u"Ormix P-M2200" : u"Ormix MF-C4500";
    std::string error;
    // Comes before the installation, so the hold is in place while the printer is set up.
    hold_.Share();  // the printer as installed, beside the jobs that print on it so
    if (!print::InstallSandboxPrinter(setup, &printer_, &error)) return Fail("the model's printer: " + error);
    if (!core_->Start(printer_.handle, &error)) return Fail(error);
    ui_.ddd = core_->ddd();
    ui_.printer = printer_.handle;
    // Needs the data core's handle, so the core must have started by this point.
    qvLib_GetDDDCapabilities(ui_.ddd->main, ui_.capabilities);
    // ui_ keeps a bare pointer into fonts_, so that vector must not grow or be reassigned while
    // the session lives.
    ui_.logFonts = fonts_.data();
    ui_.logFontCount = static_cast<LONG>(fonts_.size());
    pv::bmp_LccPageActivated(resources_, &ui_);
    // The devmode file is laid over the printer's own devmode last, once the session is complete;
    // item settings follow from RenderPicture and so win over the file.
    return options.devmode.empty() || LoadDevmode(options.devmode);
  }
  // Also runs when Open stopped early, so ui_ may still be zeroed here. The picture data go first,
  // then the core that was started on the printer's handle, then the printer.
  ~ModelSession() {
    pv::bmp_EndLCC(&ui_);
    core_.reset();  // before the printer closes
    print::CloseSandboxPrinter(&printer_);
  }

  // Writes the item in its own type; false when it has none or refuses the value.
  bool Set(unsigned long id, unsigned long value) {
    // The first read finds the item's type; texts and fonts are turned away, as a plain number
    // cannot fill them.
    DWORD type = 0, size = 0;
    ULONG_PTR now = 0;
    const auto item = static_cast<DWORD>(id);
    if (ddm_GetValue(item, Devmode(), PrinterData(), &type, &size, &now) != 0 || type == DdmTypeWStr ||
        type == DdmTypeLogFont) {
      return Fail("item " + Hex(id) + " is no number of the settings");
    }
    ctl_SetDDMValue(Devmode(), PrinterData(), item, type, value);
    // Reading back catches a value that was refused or cut: 70000 kept in 16 bits would come back
    // as 4464.
    if (ctl_GetDDMValue(Devmode(), PrinterData(), item, type) != value) {
      return Fail("item " + Hex(id) + " does not take the value " + std::to_string(value));
    }
    return true;
  }

  // The pointers lead into the session's own buffers, so a source must not outlive the session.
  pv::PictureSource Source() { return {&ui_, Devmode(), PrinterData()}; }
  UiData& Ui() { return ui_; }

 private:
  bool Fail(const std::string& why) {
    std::fprintf(stderr, "kvtui: %s\n", why.c_str());
    return false;
  }
  void* Devmode() { return printer_.devmode.data(); }
  void* PrinterData() { return printer_.printerData.data(); }
  bool LoadDevmode(const std::string& path) {
    std::string bytes, error;
    if (!kvt::cli::ReadInput(path, {"a devmode", kDevmodeLongSize}, &bytes, &error)) return Fail(error);
    // Only the two known forms are taken, since the size alone tells them apart.
    if (bytes.size() != kDevmodeShortSize && bytes.size() != kDevmodeLongSize) {
      return Fail(path + ": a devmode of 1540 or 5348 bytes cannot be read from it");
    }
    if (const std::string why = print::NotOurDevmode(bytes); !why.empty()) return Fail(path + ": " + why);
    // A short devmode of 1540 bytes replaces just the front; the remaining 3808 bytes of the long
    // form stay as the printer had them.
    std::memcpy(printer_.devmode.data(), bytes.data(), bytes.size());
    return true;
  }

  // The stamp pages' font list: the TrueType faces the screen offers.
  static LOGFONTW Face(const char16_t* name) {
    LOGFONTW font{};
    // The copied length leaves out the terminator, which the zeroed struct provides.
    std::char_traits<char16_t>::copy(font.lfFaceName, name, std::char_traits<char16_t>::length(name));
    font.lfWeight = FW_NORMAL;
    return font;
  }
  std::vector<LOGFONTW> fonts_ = {Face(u"Arial"), Face(u"Courier New"), Face(u"Times New Roman")};
  HMODULE resources_;
  print::PrinterHold hold_;  // let go after the printer is closed
  print::SandboxPrinter printer_;
  std::unique_ptr<DriverCore> core_ = std::make_unique<DriverCore>();
  UiData ui_{};
};

// The status of a picture builder as a line says it.
std::string StatusText(pv::BmpResult status) {
  // Indexed by the status value, so the names must keep the order of the enum. Status 2 reads "2
  // (no memory)"; a value past the end is shown as its number alone.
  static const char* const kNames[] = {"done", "bad argument", "no memory", "setting unread", "model data unread",
                                       "resource missing", "draw failed"};
  const auto n = static_cast<std::size_t>(status);
  return std::to_string(n) + (n < std::size(kNames) ? std::string(" (") + kNames[n] + ")" : "");
}

// Draws the picture into the context; false (told on stderr) when it cannot be drawn. *parts: the
// layer's parts; *built: what the picture's builder (the layer's, or the stamp's settings) returned.
bool Draw(const PictureOptions& options, const PictureKind& kind, HMODULE module, ModelSession& session, HDC dc,
          std::size_t* parts, pv::BmpResult* built) {
  const RECT area{0, 0, kWidth, kHeight};
  pv::BmpResult drawn;
  // The stamp is picked by name and has no layer, so *parts keeps the caller's value and
  // kind.controlId is not used.
  if (options.picture == "stamp") {
    pv::StampSettings settings{};
    drawn = *built = pv::GetStampSettings(module, session.Source(), settings);
    if (drawn == pv::BmpResult::kDone) drawn = pv::uiStampDrawInto(module, nullptr, dc, area, settings);
  } else {
    pv::UiPalette palette;
    pv::UiLayer layer;
    // *built records the builder's status separately from drawn, which the drawing call
    // overwrites, so the caller can report a good build even when painting fails.
    drawn = *built = pv::bmp_MakeLayerForControl(module, nullptr, kind.controlId, session.Source(), palette, layer);
    if (drawn != pv::BmpResult::kDone) {
      std::fprintf(stderr, "kvtui: no picture for these settings (status %d)\n", static_cast<int>(drawn));
      return false;
    }
    *parts = layer.Parts().size();
    // The table entry also says how this control's layer is to be drawn.
    const pv::DrawMode mode = pv::PictureForControl(kind.controlId)->mode;
    drawn = pv::bmp_DrawLayerOnSpecifiedDC(module, nullptr, dc, area, layer, palette.Get(), mode);
  }
  if (drawn != pv::BmpResult::kDone) {
    std::fprintf(stderr, "kvtui: drawing the picture failed (status %d)\n", static_cast<int>(drawn));
    return false;
  }
  return true;
}

// The picture as a PNG file, written whole or not at all; false (told on stderr) when it cannot be.
bool WritePicture(HBITMAP surface, const std::string& path) {
  const std::optional<kvt::test::Picture> picture = kvt::test::InspectBitmap(surface);
  const std::optional<std::string> png = picture ? kvt::test::EncodePng(*picture) : std::nullopt;
  // Preset for the case where inspecting or encoding gives nothing; WriteOutput gets the same
  // string for its own reason.
  std::string error = "cannot write " + path + ": the picture has no pixels";
  if (png && kvt::cli::WriteOutput(path, *png, &error)) return true;
  std::fprintf(stderr, "kvtui: %s\n", error.c_str());
  return false;
}

// Base 0 reads 0x1B7 as 439, plain digits as decimal and a leading 0 as octal, so "010" is 8.
// Trailing characters are refused. ok is only ever lowered, so one flag can gather several calls.
unsigned long Number(const std::string& text, bool& ok) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  ok = ok && !text.empty() && end != nullptr && *end == '\0';
  return value;
}

}  // namespace

// Splits at the first equals sign, so "0x176=1=2" fails on the value "1=2". A repeated item keeps
// its last value, and nothing is stored unless both numbers are good.
bool AddItemSetting(const std::string& text, PictureOptions& options) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) return false;
  bool ok = true;
  const unsigned long id = Number(text.substr(0, equals), ok);
  const unsigned long value = Number(text.substr(equals + 1), ok);
  if (ok) options.items[id] = value;
  return ok;
}

// Returns 2 for an option that names something unknown, 1 when the work itself fails, and 0 only
// once the PNG is written.
int RenderPicture(const PictureOptions& options) {
  const PictureKind* kind = FindPicture(options.picture);
  if (kind == nullptr) {
    std::fprintf(stderr, "kvtui: unknown picture \"%s\" (layout, graphics, mixsize, hardware, logo, colour, stamp)\n",
                 options.picture.c_str());
    return 2;
  }
  if (options.model != "colour" && options.model != "mono") {
    std::fprintf(stderr, "kvtui: unknown model \"%s\" (colour or mono)\n", options.model.c_str());
    return 2;
  }
  // Must come before the bitmap is made, because the bitmap takes its colour depth from the
  // screen.
  if (!kvt::test::SetScreen(options.bitsPerPixel, 96)) {
    std::fprintf(stderr, "kvtui: a screen of %d bits per pixel is not offered\n", options.bitsPerPixel);
    return 2;
  }
  if (const std::string why = kvt::cli::UnreadableReason(options.module); !why.empty()) {
    std::fprintf(stderr, "kvtui: %s: %s\n", options.module.c_str(), why.c_str());
    return 1;
  }
  HMODULE module = kvt::res::LoadDataModule(options.module);
  if (module == nullptr) {
    std::fprintf(stderr, "kvtui: %s: not a resource module (a PE file with resources)\n", options.module.c_str());
    return 1;
  }
  int exitCode = 1;
  {
    ModelSession session(module);
    bool ready = session.Open(options);
    // The first refused item clears ready, and the remaining ones are then skipped.
    for (const auto& [id, value] : options.items) ready = ready && session.Set(id, value);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, not from dc: a new memory context holds a monochrome bitmap,
    // and a surface compatible with it would have no colours.
    HBITMAP surface = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, surface);
    std::size_t parts = 0;
    auto built = pv::BmpResult::kBadArgument;
    // Contexts and bitmap exist even when the session is not ready, so the clean-up below runs the
    // same way in both cases.
    const bool drawn = ready && Draw(options, *kind, module, session, dc, &parts, &built);
    // Printed even when drawing failed; Draw sets built on both of its paths.
    if (ready) std::printf("picture %s: built with status %s\n", options.picture.c_str(), StatusText(built).c_str());
    if (drawn && WritePicture(surface, options.png)) {
      std::printf("picture %s: %zu parts -> %s\n", options.picture.c_str(), parts, options.png.c_str());
      exitCode = 0;
    }
    // A bitmap cannot be deleted properly while selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  kvt::res::FreeDataModule(module);
  return exitCode;
}

}  // namespace kvt::ui
