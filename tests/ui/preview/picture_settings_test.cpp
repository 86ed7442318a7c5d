// The pictures' settings read from a real devmode and printer data of the sample models, the model's
// image-condition records and logo, the stamp face lookup and the page-event helpers.
#include "picture_builders.h"
#include "picture_page_events.h"
#include "picture_settings.h"
#include "ui_font_query.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/fields/cdm_handlers.h"
#include "core/util/device_kind.h"
#include "driver_fixture.h"
#include "framework/lparam_table.h"
#include "platform/user/propsheet.h"
#include "platform/user/window.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace kvt::previewtest {
namespace {

using kvt::preview::BmpResult;
using kvt::preview::PictureSource;

// Stands in for the open driver dialog: ui_ is the dialog's data, and dm() and pd() are the
// devmode and printer data of the current model. Tests change items with Set or SetText and hand
// everything to the picture code through Source, so each call sees the latest values.
class PictureSettingsTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    Use(kvt::test::kColorModel);
  }
  void TearDown() override {
    // The module may not have been loaded, as Resources loads it on first use.
    if (resources_ != nullptr) FreeLibrary(resources_);
    DriverTest::TearDown();
  }

  // The model's printer with its default settings as the dialog's current ones.
  void Use(const char16_t* model) {
    ui_ = UiData{};
    ui_.ddd = OpenModel(model);
    ASSERT_NE(ui_.ddd, nullptr);
    // Needs the opened model from the line above; the default devmode is written last for the same
    // model.
    ASSERT_TRUE(qvLib_GetDDDCapabilities(ui_.ddd->main, ui_.capabilities));
    const std::u16string printer = u"P " + std::u16string(model);
    ASSERT_EQ(cdm_SetDefaultDevmode(ui_.ddd, dm(), pd(), printer.c_str()), TRUE);
  }
  // Writes a number in the item's own type and checks that it took.
  void Set(DWORD id, ULONG_PTR value) {
    DWORD type = 0, size = 0;
    ULONG_PTR now = 0;
    // Asks for the item first to learn its type, so callers need not know whether it is a byte, a
    // word or a flag. The value read here is not used.
    ASSERT_EQ(ddm_GetValue(id, dm(), pd(), &type, &size, &now), 0) << std::hex << id;
    ASSERT_EQ(ctl_SetDDMValue(dm(), pd(), id, type, value), 0);
    // Reading back catches a value that was changed or cut on the way in, which would make the
    // test check something else.
    ASSERT_EQ(ctl_GetDDMValue(dm(), pd(), id, type), value) << std::hex << id;
  }
  void SetText(DWORD id, const std::u16string& text) {
    // Text travels as a pointer inside the integer argument, so the string must live through the
    // call.
    ASSERT_EQ(ctl_SetDDMValue(dm(), pd(), id, DdmTypeWStr, reinterpret_cast<ULONG_PTR>(text.c_str())), 0);
  }
  // Holds pointers into the fixture, not copies, and is valid as long as the fixture is.
  PictureSource Source() { return {&ui_, dm(), pd()}; }
  HMODULE Resources() {
    // Loads the module once and keeps it until TearDown. It is loaded as a data file, so its
    // bitmaps can be read but none of its code runs. A failed installation gives null.
    if (resources_ == nullptr) {
      const std::u16string path = u"C:\\kvtres.vrm";
      if (!kvt::test::InstallFile(KVT_BIN_DIR "/kvtres.vrm", path)) return nullptr;
      resources_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    return resources_;
  }

  UiData ui_{};
  HMODULE resources_ = nullptr;
};

TEST_F(PictureSettingsTest, LayoutRecordComesFromTheDevmodeNarrowedIntoItsFields) {
  Set(0x127, 2);  // 2-up
  Set(0x10, 2);   // long-edge duplex
  kvt::preview::LayoutPreviewOption option;
  ASSERT_EQ(kvt::preview::bmp_GetLayoutOption(Source(), option), 0);
  EXPECT_EQ(option.nup, 2);
  EXPECT_EQ(option.duplex, 2);
  EXPECT_EQ(option.orientation, 1);
  // The test did not set this item: it follows from 2-up on portrait pages.
  EXPECT_EQ(option.sheetOrientation, 2) << "2-up portrait prints on landscape paper";
  EXPECT_EQ(option.paperSize, 9);
  ASSERT_NE(option.stampName, nullptr) << "the stamp name points into the devmode";
  // The name must lie inside the devmode buffer, so the option is usable as long as that buffer
  // stays in place and unchanged.
  EXPECT_GE(reinterpret_cast<const BYTE*>(option.stampName), dm());
  EXPECT_LT(reinterpret_cast<const BYTE*>(option.stampName), dm() + devmode_.size());

  {
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    ASSERT_EQ(kvt::preview::bmp_MakeLayerLayout(Resources(), Resources(), nullptr, Source(), palette, layer),
              BmpResult::kDone);
    EXPECT_GE(layer.Parts().size(), 4u) << "paper, pages, page colour, back page at least";
  }

  ULONG_PTR value = 0;
  // Missing UI data or a missing devmode gives status 2 in place of a value.
  EXPECT_EQ(kvt::preview::bmp_GetOptionValue({nullptr, dm(), pd()}, 0x127, &value), 2);
  EXPECT_EQ(kvt::preview::bmp_GetLayoutOption(PictureSource{&ui_, nullptr, pd()}, option), 2);
}

TEST_F(PictureSettingsTest, MixedSizeGraphicsAndColourAdjustmentSettingsAreReadDirectly) {
  // The settings below come out of the devmode with these values unchanged: 8 as the paper size
  // and 1 as item531.
  Set(0x8, 8);  // A3
  Set(0x531, 1);
  kvt::preview::MixSettings mix;
  ASSERT_EQ(kvt::preview::mix_GetDDMValue(Source(), mix), BmpResult::kDone);
  EXPECT_EQ(mix.paperSize, 8u);
  EXPECT_EQ(mix.item531, 1u);
  {
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    EXPECT_EQ(kvt::preview::bmp_MakeLayerMixsizeLayout(Resources(), nullptr, Source(), palette, layer),
              BmpResult::kDone);
    EXPECT_FALSE(layer.Parts().empty());
  }

  kvt::preview::GraphicsSettings graphics{};
  ASSERT_EQ(kvt::preview::GetGraphicsSettings(Source(), graphics), BmpResult::kDone);
  EXPECT_TRUE(graphics.modeChoicesKnown);
  EXPECT_TRUE(graphics.modeChoiceHasColor) << "the colour model offers colour mode 2";

  // Turns on separate values for each kind of object. The text value set next must reach the text
  // entry and leave the one for photographs at 0.
  Set(0x522, 1);
  Set(0x113, 30);  // text lightness
  kvt::preview::LccSettings lcc{};
  ASSERT_EQ(kvt::preview::GetLccSettings(Source(), lcc), BmpResult::kDone);
  EXPECT_TRUE(lcc.perObject);
  const auto text = static_cast<std::size_t>(kvt::preview::LccObject::kText);
  EXPECT_EQ(lcc.adjustments[text].lightness, 30);
  EXPECT_EQ(lcc.adjustments[static_cast<std::size_t>(kvt::preview::LccObject::kPhotographs)].lightness, 0);
}

TEST_F(PictureSettingsTest, PreviewsAreGreyOnMonochromeModelsAndInColourModeOne) {
  // The answer has three forms: 2 for colour, 1 for grey and -1 when there is no model to ask.
  EXPECT_EQ(kvt::preview::uiCom_IsUiGray(dm(), ui_.ddd), 2);
  Set(0x10E, 1);
  EXPECT_EQ(kvt::preview::uiCom_IsUiGray(dm(), ui_.ddd), 1);
  EXPECT_EQ(kvt::preview::uiCom_IsUiGray(dm(), nullptr), -1);
  // Use writes the defaults of the monochrome model, so the colour mode 1 set above is gone and
  // does not cause this answer.
  Use(kvt::test::kMonoModel);
  EXPECT_EQ(kvt::preview::uiCom_IsUiGray(dm(), ui_.ddd), 1);
}

TEST_F(PictureSettingsTest, HardwarePictureStacksTheImagesOfTheRecordsWhoseConditionsHold) {
  // Builds a new layer on each call and returns its number of images, so the counts of two calls
  // do not add up.
  const auto parts = [&](int control) {
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    EXPECT_EQ(kvt::preview::bmp_MakeLayerHardware(nullptr, control, Source(), palette, layer), BmpResult::kDone);
    return layer.Parts().size();
  };
  // All three options are off at the start, which leaves the record without conditions as the one
  // that applies.
  Set(0x1002, 0);
  Set(0x1003, 0);
  Set(0x1004, 0);
  EXPECT_EQ(parts(1310), 1u) << "the printer's body, whose record has no conditions";
  Set(0x1002, 1);
  const kvt::preview::HwCondition finisher{0x1002, 1, 0, {1, 0, 0, 0}};
  // 0 means the condition holds. An item the driver does not know gives -1, as the end of this
  // test shows.
  EXPECT_EQ(kvt::preview::CheckCondition(Source(), finisher), 0);
  EXPECT_EQ(parts(1310), 2u) << "the model's condition gives a byte for the flag item and compares by value";
  // With the feeder on as well, three records hold: body, feeder and finisher.
  Set(0x1003, 1);
  kvt::preview::UiPalette palette;
  kvt::preview::UiLayer layer;
  ASSERT_EQ(kvt::preview::bmp_MakeLayerHardware(nullptr, 1187, Source(), palette, layer), BmpResult::kDone);
  // Must stop the test on a wrong count, because the checks below index the parts directly.
  ASSERT_EQ(layer.Parts().size(), 3u);
  EXPECT_EQ(std::make_pair(layer.Parts()[0].x, layer.Parts()[0].y), std::make_pair(44, 1)) << "record order: the body first";
  EXPECT_EQ(std::make_pair(layer.Parts()[1].x, layer.Parts()[1].y), std::make_pair(44, 23)) << "the feeder under it";
  EXPECT_EQ(layer.Parts()[2].x, 100) << "the finisher beside it";

  kvt::preview::HwCondition unknown{0x7777, 0, 0, {}};
  EXPECT_EQ(kvt::preview::CheckCondition(Source(), unknown), -1);
}

TEST_F(PictureSettingsTest, ModelLogoIsTheImageThePrinterInformationNames) {
  const std::vector<BYTE> logo = kvt::preview::ReadModelLogo(ui_.ddd);
  // The size check has to come first, as the header is copied out of these bytes next.
  ASSERT_GE(logo.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  // Copied rather than cast, because a byte vector promises no alignment for the header.
  std::memcpy(&header, logo.data(), sizeof header);
  EXPECT_EQ(header.biWidth, 24);
  EXPECT_EQ(header.biHeight, 18);
  // Without a model the logo is empty, which local_MakeLayerModelLogo answers with kDrawFailed.
  EXPECT_TRUE(kvt::preview::ReadModelLogo(nullptr).empty());
}

LOGFONTW Face(const char16_t* name) {
  LOGFONTW font{};
  // Copies the characters without the closing zero, which the cleared structure already has. The
  // name must therefore be shorter than LF_FACESIZE.
  std::memcpy(font.lfFaceName, name, std::char_traits<char16_t>::length(name) * sizeof(char16_t));
  font.lfWeight = 400;
  return font;
}

// The face name of a font that may lie unaligned inside a record.
std::u16string FaceName(const LOGFONTW& font) {
  char16_t name[LF_FACESIZE];
  // Reaches the field by its byte offset and copies bytes, so the name is not read through a
  // misaligned char16_t pointer.
  std::memcpy(name, reinterpret_cast<const BYTE*>(&font) + offsetof(LOGFONTW, lfFaceName), sizeof name);
  return std::u16string(name, std::char_traits<char16_t>::length(name));
}

TEST_F(PictureSettingsTest, StoredFaceMapsToAListedFontADeviceFontsCounterpartOrTheDefaultFace) {
  std::vector<LOGFONTW> listed = {Face(u"Arial"), Face(u"Courier New"), Face(u"Times New Roman")};
  // Sets the font pointer and the count again on every call, because assigning a new list to the
  // vector can move its data.
  const auto lookup = [&](const std::u16string& stored) {
    ui_.logFonts = listed.data();
    ui_.logFontCount = static_cast<LONG>(listed.size());
    SetText(0x131, stored);
    return kvt::preview::uiCom_GetLogFont(Resources(), &ui_, dm(), pd(), 0x131);
  };
  struct Case {
    const char16_t* stored;
    int kind;
    const char16_t* face;
  };
  // The kind tells how the face was found: 1 is a listed font, 2 the default face for an unknown
  // name, and 3 the listed counterpart of a device font.
  for (const Case& c : {Case{u"Times New Roman", 1, u"Times New Roman"}, Case{u"No Such Face", 2, u"Arial"},
                        Case{u"Ormix Mono", 3, u"Courier New"}}) {
    const auto found = lookup(c.stored);
    ASSERT_TRUE(found) << std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored));
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(FaceName(found->font), c.face);
  }
  const auto device = lookup(u"Ormix Mono");
  // The low bits hold the pitch and the high four the family: 0x30 | 1 = 0x31.
  EXPECT_EQ(device->font.lfPitchAndFamily, 0x30 | FIXED_PITCH) << "pitch and family from the font's metrics";

  // Arial alone is listed now, so Courier New, the counterpart found above, can no longer be used.
  listed = {Face(u"Arial")};
  const auto fallback = lookup(u"Ormix Mono");
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->kind, 4) << "the counterpart is not listed: the default face";
  listed = {Face(u"Tahoma")};
  EXPECT_FALSE(lookup(u"No Such Face")) << "not even the default face is listed";

  // The mapping does not look at the list of fonts. A device font without a counterpart of its own
  // maps to Arial.
  EXPECT_EQ(kvt::preview::local_DevFontToTTFontName(Resources(), u"Gothic", nullptr), u"MS Gothic");
  EXPECT_EQ(kvt::preview::local_DevFontToTTFontName(Resources(), u"Other", nullptr), u"Arial");
}

TEST_F(PictureSettingsTest, StampSettingsCarryTheDevmodesStampTheTableColoursAndTheFace) {
  std::vector<LOGFONTW> listed = {Face(u"Arial")};
  // ui_ points into this local vector, so the vector must outlive each call that reads the fonts.
  ui_.logFonts = listed.data();
  ui_.logFontCount = 1;
  SetText(0x129, u"Draft");
  SetText(0x12B, u"DRAFT");
  Set(0x12D, RGB(200, 0, 0));
  kvt::preview::StampSettings stamp{};
  ASSERT_EQ(kvt::preview::GetStampSettings(Resources(), Source(), stamp), BmpResult::kDone);
  EXPECT_EQ(stamp.name, u"Draft");
  EXPECT_EQ(stamp.text, u"DRAFT");
  EXPECT_EQ(stamp.color, RGB(200, 0, 0));
  COLORREF first = 0;
  // The table function counts colours from 1 and the settings from 0, so colour 1 belongs in
  // tableColors[0].
  ASSERT_TRUE(cdmStampColorGet(1, &first, nullptr));
  EXPECT_EQ(stamp.tableColors[0], first);
  EXPECT_FALSE(stamp.grey);
  EXPECT_EQ(FaceName(stamp.font), u"Arial");
  EXPECT_EQ(kvt::preview::GetStampSettings(Resources(), {nullptr, dm(), pd()}, stamp), BmpResult::kBadArgument);
}

TEST_F(PictureSettingsTest, ColourAdjustmentSampleLivesFromActivationToTheNextLeaveApplyOrReset) {
  using kvt::preview::bmp_LccPageNotify;
  // Each turn begins without a sample and ends without one, so the next activation has to make a
  // new one.
  for (UINT leave : {static_cast<UINT>(PSN_KILLACTIVE), static_cast<UINT>(PSN_APPLY), static_cast<UINT>(PSN_RESET)}) {
    ASSERT_EQ(bmp_LccPageNotify(Resources(), &ui_, PSN_SETACTIVE), BmpResult::kDone);
    auto* made = ui_.lccWork;
    ASSERT_NE(made, nullptr);
    // Activating twice without leaving must not replace the record, or the first would be lost
    // without being freed.
    ASSERT_EQ(bmp_LccPageNotify(Resources(), &ui_, PSN_SETACTIVE), BmpResult::kDone);
    EXPECT_EQ(ui_.lccWork, made) << "a held record is kept";
    bmp_LccPageNotify(Resources(), &ui_, leave);
    EXPECT_EQ(ui_.lccWork, nullptr);
  }
  // Without the resource module there is no sample to load, and the data must not be left with a
  // half-made record.
  EXPECT_EQ(bmp_LccPageNotify(nullptr, &ui_, PSN_SETACTIVE), BmpResult::kBadArgument);
  EXPECT_EQ(ui_.lccWork, nullptr);
}

TEST_F(PictureSettingsTest, EachPictureControlGetsTheLayerOfItsBuilder) {
  Set(0x1002, 1);  // the finisher alone: one hardware image
  Set(0x1003, 0);
  Set(0x10E, 2);
  Set(0x125, 1);
  struct Case {
    int control;
    BmpResult result;
    std::size_t parts;
  };
  // The part count is reported for failures too, so a failed build must also leave its layer
  // empty.
  const auto build = [&](int control, std::size_t* parts) {
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    const BmpResult result =
        kvt::preview::bmp_MakeLayerForControl(Resources(), nullptr, control, Source(), palette, layer);
    *parts = layer.Parts().size();
    return result;
  };
  // 1282 fails here because no colour adjustment sample is held yet. 1766 has no picture and 4242
  // is no picture control; both end with the same status.
  const Case cases[] = {{1105, BmpResult::kDone, 1},       {1187, BmpResult::kDone, 3},
                        {1217, BmpResult::kDone, 1},       {1285, BmpResult::kDone, 1},
                        {1282, BmpResult::kDrawFailed, 0}, {1766, BmpResult::kDrawFailed, 0},
                        {4242, BmpResult::kDrawFailed, 0}};
  for (const Case& c : cases) {
    std::size_t parts = 0;
    EXPECT_EQ(build(c.control, &parts), c.result) << c.control;
    EXPECT_EQ(parts, c.parts) << c.control;
  }
  // The sample is kept in ui_, where the builder of 1282 finds it, so the same call now works. It
  // has to be ended by hand because no page notification follows.
  ASSERT_EQ(kvt::preview::bmp_LccPageActivated(Resources(), &ui_), BmpResult::kDone);
  std::size_t parts = 0;
  EXPECT_EQ(build(1282, &parts), BmpResult::kDone) << "the sample the page holds";
  kvt::preview::bmp_EndLCC(&ui_);

  // The dialog gets a child for 1186 alone. 1187 is a picture control too, but it is missing from
  // this dialog, so the request fails.
  HWND dialog = CreateWindowExW(0, WC_DIALOGW, u"", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr, nullptr, nullptr);
  CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 40, 12, dialog, reinterpret_cast<HMENU>(INT_PTR{1186}), nullptr,
                  nullptr);
  EXPECT_EQ(kvt::preview::bmp_SendWmPaintMsg(dialog, 1186), BmpResult::kDone);
  EXPECT_EQ(kvt::preview::bmp_SendWmPaintMsg(dialog, 1187), BmpResult::kDrawFailed);
  EXPECT_EQ(kvt::preview::bmp_SendWmPaintMsg(nullptr, 1186), BmpResult::kDrawFailed);
  DestroyWindow(dialog);
}

TEST_F(PictureSettingsTest, SampleFontsGoIntoTheUiDataAndOntoTheirControls) {
  // The dialog class is needed because it reserves the window bytes behind DWLP_USER, where the UI
  // data is looked up.
  HWND dialog = CreateWindowExW(0, WC_DIALOGW, u"", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  const int ids[2] = {1501, 1502};
  for (int id : ids) {
    HMENU childId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    CreateWindowExW(0, u"BUTTON", u"", WS_CHILD, 0, 0, 40, 12, dialog, childId, nullptr, nullptr);
  }
  // DWLP_USER is still 0, so the function finds no UI data and must give up without touching a
  // font.
  EXPECT_EQ(kvt::preview::uiDspCom_uiDispFontSize(dialog, nullptr, ids), FALSE) << "no UI data";
  UiLParamTbl table{};
  table.uiData = &ui_;
  // Stores the address of a local table, which must stay alive while the dialog can still reach
  // it.
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&table));
  ASSERT_EQ(kvt::preview::uiDspCom_uiDispFontSize(dialog, nullptr, ids), TRUE);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(ui_.sampleFonts[i], nullptr);
    // The control must report the very handle kept in ui_. WM_SETFONT does not hand over
    // ownership, so the font is freed through ui_ and not by the control.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, ids[i]), WM_GETFONT, 0, 0)), ui_.sampleFonts[i]);
  }
  // Reads the second font back from GDI: it must be bold, weight 700, as well as italic.
  LOGFONTW italic{};
  ASSERT_NE(GetObjectW(ui_.sampleFonts[1], sizeof italic, &italic), 0);
  EXPECT_TRUE(italic.lfItalic);
  EXPECT_EQ(italic.lfWeight, 700);
  // Deletes the fonts and clears the handles, so a later call cannot use or free them again.
  kvt::preview::uiDspCom_DeleteSampleFonts(&ui_);
  EXPECT_EQ(ui_.sampleFonts[0], nullptr);
  // Takes the local table out of the dialog first, so messages sent while the window is destroyed
  // do not find it.
  SetWindowLongPtrW(dialog, DWLP_USER, 0);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace kvt::previewtest
