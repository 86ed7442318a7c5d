/*
 * Gives the page tests a printer, a settings table and real dialogs whose messages go through the
 * framework's dispatch. SetUp opens the printer's model and fills the source settings, MakeSheet
 * builds the table from them, and OpenPage creates a dialog on that table, so the calls must come
 * in this order. Value and SetValue work on the table's current copy, which the pages share. Other
 * helpers install edited models and compare a painted control with a bitmap resource.
 */
#include "page_fixture.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/util/resource_service.h"
#include "framework/layout_tooltip_hooks.h"
#include "framework/tooltips.h"
#include "platform/gdi/gdi.h"
#include "platform/spool/spooler.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/win/win32.h"

#include "compiler.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace ui_test {

namespace {

// The control whose painting goes onto a surface of the test's.
kvt::gdi::WindowSurface g_paintedSurface;
HWND g_paintedControl = nullptr;
// Redirects the painting of one window only; returning false leaves other windows to their usual
// surface.
bool SurfaceOfPaintedControl(HWND window, bool, kvt::gdi::WindowSurface* out) {
  if (window != g_paintedControl) return false;
  *out = g_paintedSurface;
  return true;
}

// Lends the control a bitmap of its client size, makes it paint, and reads the result back. A
// control with an empty client area gives no picture, since there is no bitmap to make for it.
std::optional<kvt::test::Picture> PaintedControl(HWND control) {
  RECT client{};
  if (!GetClientRect(control, &client) || client.right <= 0 || client.bottom <= 0) return std::nullopt;
  HDC screen = GetDC(nullptr);
  g_paintedSurface = {CreateCompatibleBitmap(screen, client.right, client.bottom), {0, 0}, client};
  ReleaseDC(nullptr, screen);
  g_paintedControl = control;
  const auto previous = kvt::gdi::SetWindowSurfaceProvider(&SurfaceOfPaintedControl);
  InvalidateRect(control, nullptr, FALSE);
  // Paints at once and not when the message queue gets to it, so the drawing is done before the
  // former provider returns.
  UpdateWindow(control);
  kvt::gdi::SetWindowSurfaceProvider(previous);
  g_paintedControl = nullptr;
  auto picture = kvt::test::InspectBitmap(g_paintedSurface.surface);
  DeleteObject(g_paintedSurface.surface);
  return picture;
}

struct PageOf {
  LONG dialogNo;
  SHORT kind;
  bool framework;
};
// Carries the page's number and kind to the dialog procedure, because the creation parameter is
// already taken by the table or page description.
PageOf g_next{};

// Pages store their table themselves, or (framework) let the framework's WM_INITDIALOG do it.
INT_PTR CALLBACK FrameworkPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The three values share one number: the kind in the low 8 bits, the framework flag in bit 8
    // and the dialog number from bit 16. Dialog 12 with the flag set gives 0x000C0100 plus the
    // kind, so a kind above 255 would run into the flag.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, g_next.dialogNo << 16 | (g_next.framework ? 1 : 0) << 8 | g_next.kind);
    if (!g_next.framework) {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      return TRUE;
    }
  }
  // Messages that arrive before WM_INITDIALOG find 0 here and are dispatched with kind 0 and
  // dialog number 0.
  const LONG_PTR tag = GetWindowLongPtrW(dialog, GWLP_USERDATA);
  const auto kind = static_cast<SHORT>(tag & 0xFF);
  const auto dialogNo = static_cast<LONG>(tag >> 16);
  UiMsgFunc function = nullptr;
  int slot = -1;
  // FALSE tells the dialog manager to handle the message in its default way.
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, kind, &function, &slot)) return FALSE;
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, dialogNo, kind, function);
}

}  // namespace

// The model file is written inside AddPrinter's argument, after the base class has been set up.
// The default settings come last because they are read from the opened model.
void PageTest::SetUp() {
  DriverTest::SetUp();
  printer_ = AddPrinter(u"Page test", Model());
  ASSERT_NE(printer_, nullptr);
  ui_.printer = printer_;
  ui_.ddd = cddd_Open(printer_);
  ASSERT_NE(ui_.ddd, nullptr);
  ui_.permission = TRUE;
  ui_.shownDialogNo = UI_DLGNO_NONE;
  ASSERT_TRUE(uiSetDat_AllocSettingData(&source_));
  ASSERT_TRUE(cdm_SetDefaultDevmode(ui_.ddd, source_.devmode, source_.printerData, u"Page test"));
  kvt::test::ResetMessageBoxes();
}

// The windows go first, pages before their frame, because their closing messages can still reach
// the table and the sheet data. The model is closed only after everything that was built on it.
void PageTest::TearDown() {
  for (HWND page : pages_) DestroyWindow(page);
  if (frame_ != nullptr) DestroyWindow(frame_);
  uiLParamDeleteLParamTbl(&table_);
  uiFreeToolTip(&ui_);  // the sheet's tray tooltip record, which the paper and output pages make
  uiBitmapLayoutTTDelete(&ui_);  // the layout pictures' tooltip record, as the sheet's end frees it
  uiData_DestroyDrvUiDoc(ui_.drvUiDoc);
  uiSetDat_FreeSettingData(&source_);
  cddd_Close(ui_.ddd);
  DriverTest::TearDown();
}

// Call this once in a test: a second call would overwrite both pointers and lose what they held.
void PageTest::MakeSheet(std::vector<const UiWndInfo*> windows) {
  ui_.drvUiDoc = uiData_CreateDrvUiDoc(windows.data(), static_cast<int>(windows.size()));
  ASSERT_NE(ui_.drvUiDoc, nullptr);
  table_ = uiLParamMakeLParamTbl(nullptr, &ui_, &source_, nullptr);
  ASSERT_NE(table_, nullptr);
}

HWND PageTest::OpenPage(LONG dialogNo, SHORT kind, int templateId, bool framework) {
  // Set before the dialog is created, as WM_INITDIALOG arrives inside that call.
  g_next = {dialogNo, kind, framework};
  // The first page creates the frame and later pages share it.
  if (frame_ == nullptr) {
    frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  // Pages of a sheet get their page description, child dialogs their own table.
  PROPSHEETPAGEW description{};
  description.dwSize = sizeof(PROPSHEETPAGEW);
  description.lParam = reinterpret_cast<LPARAM>(table_);
  const LPARAM init = framework && kind != UI_WND_CHILDDLG ? reinterpret_cast<LPARAM>(&description)
                                                           : reinterpret_cast<LPARAM>(table_);
  HWND page = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(templateId), frame_, FrameworkPageProc,
                                 init);
  // Only windows that were really made are kept for TearDown; a failure reaches the caller as
  // null.
  if (page != nullptr) pages_.push_back(page);
  return page;
}

MsgInfo PageTest::Context(HWND page, LONG dialogNo, UINT message) {
  MsgInfo info{};
  uiInitMsgInfo(&info, page, nullptr, dialogNo, message, UI_WND_ROOT);
  return info;
}

// An installer set by the test wins over the warning model, and the plain colour model is the
// fallback. SetUp asks only once, so the choice must be made before it runs.
std::u16string PageTest::Model() {
  return installModel_ ? installModel_() : warningModel_ ? InstallWarningModel() : std::u16string(kvt::test::kColorModel);
}

// The stem alone is the key of the cache, so two different edits need two stems; otherwise the
// second gets the files of the first and its edit never runs.
std::u16string PageTest::InstallModelVariant(const std::u16string& stem, const std::function<void(YAML::Node&)>& edit) {
  // Each variant is compiled once per test program: every test's sandbox gets the same files.
  static std::map<std::u16string, dddc::CompiledModel> variants;
  auto found = variants.find(stem);
  if (found == variants.end()) {
    YAML::Node source = YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
    // Each character is narrowed on its own, so the stem must be plain ASCII.
    const std::string name(stem.begin(), stem.end());
    source["file_name"] = name + ".DDD";
    source["linked_file_name"] = name + "L.DDD";
    edit(source);
    found = variants.emplace(stem, dddc::compileModel(source, dddc::CompileOptions{})).first;
  }
  const dddc::CompiledModel& compiled = found->second;
  // The files are written on every call, even for a cached variant, because each test has its own
  // sandbox.
  WriteDriverFile(stem + u".DDD", std::string(compiled.main.bytes.begin(), compiled.main.bytes.end()));
  WriteDriverFile(stem + u"L.DDD", std::string(compiled.linked.bytes.begin(), compiled.linked.bytes.end()));
  return stem + u".DDD";
}

// Copies the document items into a new list, leaving out those whose id is given, and puts that
// list in place of the old one.
std::u16string PageTest::InstallModelWithoutItems(const std::u16string& stem, std::initializer_list<unsigned> ids) {
  const std::vector<unsigned> left(ids);
  return InstallModelVariant(stem, [&left](YAML::Node& source) {
    YAML::Node kept;
    for (const YAML::Node& item : source["document_items"]) {
      if (std::find(left.begin(), left.end(), item["id"].as<unsigned>()) == left.end()) kept.push_back(item);
    }
    source["document_items"] = kept;
  });
}

std::u16string PageTest::InstallWarningModel() {
  return InstallModelVariant(u"WARN", [](YAML::Node& source) {
    // A YAML node refers to the tree it came from, so the changes below alter the source itself.
    // The rule is picked by position and depends on the order of the model file.
    YAML::Node rule = source["conflicts"][3];  // A5: "may not fit the selected tray"
    rule["action"] = 3;
    rule["conditions"][0] = YAML::Load("{op: 1, id: 0x0007, value: {type: i16, value: 1}, join: 3}");  // portrait
  });
}

// A 16-bit item is narrowed to SHORT so that its sign survives: 0xFFFF reads as -1 and not as
// 65535.
LONG PageTest::Value(DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  EXPECT_EQ(ddm_GetValue(id, table_->current.devmode, table_->current.printerData, &type, &size, &value), DdmOk);
  if (type == DdmTypeI16) return static_cast<SHORT>(value);
  return static_cast<LONG>(value);
}

// The item is read first only to learn its type and size. The value is then passed as four bytes,
// low byte first, so a 2-byte item takes its lower half: 300 is stored as 2C 01. Items longer than
// four bytes do not fit this way.
void PageTest::SetValue(DDMID id, LONG value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  ASSERT_EQ(ddm_GetValue(id, table_->current.devmode, table_->current.printerData, &type, &size, &current), DdmOk);
  const auto raw = static_cast<DWORD>(value);
  ASSERT_EQ(ddm_SetValue(id, table_->current.devmode, table_->current.printerData, type, size, &raw), DdmOk);
}

// Returns the number of pixels that differ, or -1 when a picture cannot be had or the control is
// smaller than the bitmap.
long PixelsNotShowingBitmap(HWND control, int bitmapId) {
  constexpr DWORD kMaskKey = 0xFF00FF, kFace = 0xC0C0C0;
  HBITMAP loaded = LoadBitmapW(resource_get_hInstance(), MAKEINTRESOURCEW(bitmapId));
  const auto bitmap = kvt::test::InspectBitmap(loaded);
  DeleteObject(loaded);
  const auto shown = PaintedControl(control);
  if (!bitmap || !shown || shown->width < bitmap->width || shown->height < bitmap->height) return -1;
  long wrong = 0;
  for (LONG y = 0; y < shown->height; ++y) {
    for (LONG x = 0; x < shown->width; ++x) {
      const bool inside = x < bitmap->width && y < bitmap->height;
      // Pixels in the mask colour and those beyond the bitmap must show the face colour. With a 16
      // by 16 bitmap in a 20 by 20 control, 144 pixels lie outside it and are checked against that
      // grey.
      const DWORD expected = inside && bitmap->At(x, y) != kMaskKey ? bitmap->At(x, y) : kFace;
      wrong += shown->At(x, y) != expected;
    }
  }
  return wrong;
}

}  // namespace ui_test
