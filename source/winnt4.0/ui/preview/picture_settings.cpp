/*
 * Reads the settings, model data and constraints that the picture builders need and converts them
 * to the builders' own structures. Most readers take numbers straight from the devmode through
 * ReadNumbers, while bmp_GetOptionValue first asks the constraint engine whether the item is
 * usable. The layout, mixed-size and hardware functions go on to build the layer; the others only
 * return settings or bytes. Records and blocks obtained from the model data are copied and then
 * freed here, so no result depends on them.
 */
#include "picture_settings.h"

#include "layout_preview.h"
#include "ui_font_query.h"

#include "core/constraint/const_engine.h"
#include "core/handle/cddd_handle.h"
#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_services.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/util/device_kind.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace kvt::preview {
namespace {

constexpr DWORD kColorMode = 0x10E;
constexpr DWORD kExtendedAddedPaper = 0x8000000;
// Completes the WORD statuses of the option readers: 0 read, 1 ruled out by the constraints, 2
// missing argument, 4 read failed.
constexpr WORD kStatusUnread = 4;

// A numeric item read directly; false when the read fails.
bool ReadNumber(const PictureSource& source, DWORD id, ULONG_PTR* value) {
  DWORD type = 0, size = 0;
  return ddm_GetValue(id, source.devmode, source.printerData, &type, &size, value) == 0;
}

// Several numbers read directly into full-width variables; false at the first failing read.
struct NumberTarget {
  DWORD id;
  std::int64_t* out;
};
// Targets ahead of the failing one have already been written, so callers read into locals and use
// them only after success.
bool ReadNumbers(const PictureSource& source, std::initializer_list<NumberTarget> targets) {
  for (const NumberTarget& t : targets) {
    ULONG_PTR value = 0;
    if (!ReadNumber(source, t.id, &value)) return false;
    *t.out = static_cast<std::int64_t>(value);
  }
  return true;
}

// An item counts as usable unless its action is disabled, hidden or not open. Missing UI data, a
// failed allocation and a failed constraint run all count as unusable.
bool ConstraintSaysUsable(const PictureSource& source, DWORD id) {
  std::unique_ptr<ConstData, void (*)(ConstData*)> data(const_AllocConstData(), const_FreeConstData);
  if (data == nullptr || source.ui == nullptr) return false;
  if (const_UpdateConstDataX(kPassNormal, source.ui, source.ui->ddd, source.devmode, source.printerData, nullptr,
                             static_cast<DDMID>(id), 0, nullptr, data.get(), nullptr, FALSE) != kConstOk) {
    return false;
  }
  return data->action != kActionDisabled && data->action != kActionHidden && data->action != kActionNotOpen;
}

// The choices the model offers for the colour mode: whether there are any, and whether one is colour.
void ColorModeChoices(CdddHandle* ddd, bool& known, bool& hasColor) {
  known = hasColor = false;
  if (ddd == nullptr) return;
  // Choices are numbered from 1, and the first status other than DDD_OK ends the walk. An error
  // after some choices therefore keeps what was found so far.
  for (WORD n = 1;; ++n) {
    LPWSTR name = nullptr;
    void* value = nullptr;
    WORD type = 0;
    if (ddma_GetNameAndDEVMODE(ddd->main, ddd->linked, kColorMode, n, &name, &value, &type) != DDD_OK) return;
    known = true;
    // Value 2 is the colour choice. The conversion goes by the type, since the value may be stored
    // in different widths.
    hasColor = hasColor || cdmDmConvertLONG(type, value) == 2;
    // Each successful call hands over both blocks, so both are freed on every round, even the name
    // that is not used.
    dddFreeBlock(name);
    dddFreeBlock(value);
  }
}

// A missing image is not an error: it gives empty bytes with status DDD_OK. Other failures give
// empty bytes and their own code, so a caller that cares must look at the status.
std::vector<BYTE> ImageBytes(CdddHandle* ddd, WORD imageId, WORD& status) {
  status = DDD_OK;
  DddRecordHeader* record = nullptr;
  const WORD r = ddd_GetDataByIDX(TRUE, ddd->main, ddd->linked, DDD_CAT_IMAGE, imageId, 0, &record);
  if (r == DDD_ERR_NOT_FOUND) return {};
  if (r != DDD_OK) {
    status = r;
    return {};
  }
  const DddBlock& picture = reinterpret_cast<const DddImageData*>(record)->picture;
  std::vector<BYTE> bytes;
  // The bytes are copied because the record is freed before they are returned.
  if (picture.data != nullptr) bytes.assign(picture.data, picture.data + picture.size);
  ddd_Free(&record);
  return bytes;
}

// A condition of the model data. A number is widened to 32 bits from its own width (signed types
// keep their sign), so that it compares by value with an item of any width: the data may give a
// byte for a flag item.
HwCondition ConditionOf(const DddCondition& c) {
  HwCondition condition{c.item.ddmid, c.item.op, c.join, {}};
  const DddValue& v = c.item.value;
  // A condition without a value keeps an empty expected field.
  if (v.count == 0 || v.value == nullptr) return condition;
  const auto* bytes = static_cast<const BYTE*>(v.value);
  // Text gets width -1, which sends it to the raw copy below.
  const LONG width = v.type == DDD_TYPE_TEXT ? -1 : cdmSetParamSize(v.type, bytes);
  // The size test keeps the conversion from reading past a value shorter than its type. Such a
  // value is compared as raw bytes instead.
  const bool number = width > 0 && width <= 4 && v.size >= width;
  if (!number) {
    condition.expected.assign(bytes, bytes + v.size);
    return condition;
  }
  // A byte value 1 becomes the four bytes 01 00 00 00.
  const LONG widened = cdmDmConvertLONG(v.type, bytes);
  condition.expected.resize(sizeof widened);
  std::memcpy(condition.expected.data(), &widened, sizeof widened);
  return condition;
}

}  // namespace

WORD bmp_GetOptionValue(const PictureSource& source, DWORD id, ULONG_PTR* value) {
  if (source.devmode == nullptr || source.ui == nullptr || value == nullptr) return 2;
  // The constraint check comes before the read, so an item that is switched off answers 1 even
  // when the devmode holds a value for it.
  if (!ConstraintSaysUsable(source, id)) return 1;
  return ReadNumber(source, id, value) ? 0 : kStatusUnread;
}

WORD bmp_GetLayoutOption(const PictureSource& source, LayoutPreviewOption& option) {
  if (source.devmode == nullptr || source.ui == nullptr) return 2;
  // The layout code decides for each item whether it is read directly or only if the constraints
  // allow it. This reader gives both routes the same status codes.
  const auto read = [&source](DWORD id, bool direct, ULONG_PTR* value) -> WORD {
    if (!direct) return bmp_GetOptionValue(source, id, value);
    return ReadNumber(source, id, value) ? 0 : kStatusUnread;
  };
  return bmp_GetLayoutOption(read, option);
}

BmpResult bmp_MakeLayerLayout(HMODULE module1, HMODULE module2, HWND window, const PictureSource& source,
                              UiPalette& palette, UiLayer& layer) {
  if (source.ui == nullptr || source.ui->ddd == nullptr) return BmpResult::kBadArgument;
  LayoutPreviewOption option;
  // Every nonzero status becomes kSettingUnread here; the difference between 1, 2 and 4 is lost.
  if (bmp_GetLayoutOption(source, option) != 0) return BmpResult::kSettingUnread;
  CdddHandle* ddd = source.ui->ddd;
  const LayoutModel model{qvLib_WhatDevice(ddd->main, ddd->linked) == kDeviceFax,
                          (source.ui->capabilities[0] & kExtendedAddedPaper) != 0};
  std::vector<kvt::ui::UiLayerRow> rows;
  const BmpResult collected = bmp_CollectLayoutRows(option, model, rows);
  if (collected != BmpResult::kDone) return collected;
  return bmp_MakeLayerFromRows(module1, module2, window, rows, palette, layer);
}

BmpResult mix_GetDDMValue(const PictureSource& source, MixSettings& settings) {
  // Cleared first, so a failed read leaves zeros rather than the caller's old values.
  settings = MixSettings{};
  std::int64_t orientation = 0, item148 = 0, paper = 0, staple = 0, punch = 0, rotation = 0, mixed = 0, holes = 0;
  if (!ReadNumbers(source, {{0x7, &orientation}, {0x148, &item148}, {0x8, &paper}, {0x156, &staple},
                            {0x157, &punch}, {0x1B5, &rotation}, {0x531, &mixed}, {0x1BD, &holes}})) {
    return BmpResult::kSettingUnread;
  }
  // The narrowing waits until all eight reads have succeeded. Orientation and item148 keep 16
  // bits, the others 32.
  settings = MixSettings{static_cast<std::int16_t>(orientation), static_cast<std::int16_t>(item148),
                         static_cast<std::uint32_t>(paper),       static_cast<std::uint32_t>(staple),
                         static_cast<std::uint32_t>(punch),       static_cast<std::uint32_t>(rotation),
                         static_cast<std::uint32_t>(mixed),       static_cast<std::uint32_t>(holes)};
  return BmpResult::kDone;
}

BmpResult bmp_MakeLayerMixsizeLayout(HMODULE module, HWND window, const PictureSource& source, UiPalette& palette,
                                     UiLayer& layer) {
  MixSettings settings;
  if (const BmpResult read = mix_GetDDMValue(source, settings); read != BmpResult::kDone) return read;
  std::vector<kvt::ui::UiLayerRow> rows = mix_MakeLayerLayoutMix(mix_GetSearchIndex(mix_GetSearchKey(settings)));
  // mix_MakeLayerLayoutMix also returns rows with bitmap ID 0, which name no bitmap, so they are
  // dropped before the layer is built.
  std::erase_if(rows, [](const kvt::ui::UiLayerRow& row) { return row.bitmapId == 0; });
  const BmpResult made = bmp_MakeLayerFromRows(module, module, window, rows, palette, layer);
  // A layer without parts must not pass as success. If all rows were dropped and the builder still
  // answers kDone, the result is kDrawFailed.
  if (layer.Parts().empty()) return made == BmpResult::kDone ? BmpResult::kDrawFailed : made;
  return made;
}

BmpResult GetGraphicsSettings(const PictureSource& source, GraphicsSettings& settings) {
  std::int64_t mode = 0, halftone = 0, item186 = 0, item125 = 0;
  if (!ReadNumbers(source, {{kColorMode, &mode}, {0x10F, &halftone}, {0x186, &item186}, {0x125, &item125}})) {
    return BmpResult::kSettingUnread;
  }
  settings = GraphicsSettings{static_cast<std::int32_t>(mode), static_cast<std::int32_t>(halftone),
                              static_cast<std::int32_t>(item186), static_cast<std::int32_t>(item125), false, false};
  // Missing model data is no failure: both flags are then false and the settings are still
  // returned.
  ColorModeChoices(source.ui != nullptr ? source.ui->ddd : nullptr, settings.modeChoicesKnown,
                   settings.modeChoiceHasColor);
  return BmpResult::kDone;
}

BmpResult GetLccSettings(const PictureSource& source, LccSettings& settings) {
  // Lightness, chroma and contrast items by object, in LccObject order.
  static constexpr DWORD kItems[4][3] = {
      {0x112, 0x116, 0x11A}, {0x115, 0x119, 0x11D}, {0x113, 0x117, 0x11B}, {0x114, 0x118, 0x11C}};
  std::int64_t perObject = 0, mode = 0;
  if (!ReadNumbers(source, {{0x522, &perObject}, {kColorMode, &mode}})) return BmpResult::kSettingUnread;
  // Only the value 1 turns on adjustment per object. The adjustments start at zero and are filled
  // by the loop, so a failure there leaves them partly set, and the caller has to discard them.
  settings = LccSettings{perObject == 1, static_cast<std::int16_t>(mode), {}};
  // The item IDs cannot be computed from the object number: object 1 uses 0x115, 0x119 and 0x11D,
  // while object 2 uses 0x113, 0x117 and 0x11B.
  for (std::size_t object = 0; object < 4; ++object) {
    std::int64_t lightness = 0, chroma = 0, contrast = 0;
    if (!ReadNumbers(source, {{kItems[object][0], &lightness}, {kItems[object][1], &chroma},
                              {kItems[object][2], &contrast}})) {
      return BmpResult::kSettingUnread;
    }
    settings.adjustments[object] = {static_cast<std::int16_t>(lightness), static_cast<std::int16_t>(chroma),
                                    static_cast<std::int16_t>(contrast)};
  }
  return BmpResult::kDone;
}

// Answers 1 for grey, 2 for colour and -1 when the printer's colour support or the colour mode
// cannot be read.
int uiCom_IsUiGray(void* devmode, CdddHandle* ddd) {
  const LONG support = cdmGetPrinterColor(ddd);
  if (support < 0) return -1;
  // Any support value other than 2 settles the answer as grey without looking at the devmode.
  if (support != 2) return 1;
  ULONG_PTR mode = 0;
  if (!ReadNumber(PictureSource{nullptr, devmode, nullptr}, kColorMode, &mode)) return -1;
  return mode == 1 ? 1 : 2;
}

BmpResult GetStampSettings(HMODULE module, const PictureSource& source, StampSettings& settings) {
  if (source.ui == nullptr || source.devmode == nullptr) return BmpResult::kBadArgument;
  std::int64_t orientation = 0, resolution = 0, size = 0, width = 0, angle = 0, weight = 0, italic = 0, frame = 0,
               position = 0, repeat = 0, light = 0, color = 0;
  if (!ReadNumbers(source, {{0x7, &orientation}, {0x14, &resolution}, {0x132, &size}, {0x13F, &width},
                            {0x137, &angle}, {0x133, &weight}, {0x134, &italic}, {0x12E, &frame}, {0x12F, &position},
                            {0x508, &repeat}, {0x507, &light}, {0x12D, &color}})) {
    return BmpResult::kSettingUnread;
  }
  // Everything is gathered in a local and moved out at the end, so a failure on the way leaves the
  // caller's settings untouched.
  StampSettings s{};
  if (!ReadStringItem(source.devmode, source.printerData, 0x129, s.name) ||
      !ReadStringItem(source.devmode, source.printerData, 0x12B, s.text)) {
    return BmpResult::kSettingUnread;
  }
  s.orientation = static_cast<std::int32_t>(orientation);
  s.resolution = static_cast<std::int16_t>(resolution);
  s.sizePoints = static_cast<std::int32_t>(size);
  s.width = static_cast<std::int32_t>(width);
  s.angle = static_cast<std::int16_t>(angle);
  s.weight = static_cast<std::int32_t>(weight);
  // Only the low byte counts, unlike repeat and light below: 0x100 is not italic.
  s.italic = static_cast<BYTE>(italic) != 0;
  s.frameKind = static_cast<std::int32_t>(frame);
  s.positionCode = static_cast<std::int32_t>(position);
  s.repeat = repeat != 0;
  s.light = light != 0;
  s.color = static_cast<COLORREF>(color);
  // Choices are numbered from 1 and the table from 0, so choice 1 fills slot 0.
  for (LONG choice = 1; choice <= static_cast<LONG>(s.tableColors.size()); ++choice) {
    cdmStampColorGet(choice, &s.tableColors[choice - 1], nullptr);
  }
  // An unreadable colour state (-1) is treated as not grey.
  s.grey = uiCom_IsUiGray(source.devmode, source.ui->ddd) == 1;
  const auto found = uiCom_GetLogFont(module, source.ui, source.devmode, source.printerData, 0x131);
  if (!found) return BmpResult::kSettingUnread;
  s.font = found->font;
  settings = std::move(s);
  return BmpResult::kDone;
}

// Answers -1 when the item cannot be read, otherwise the result of CompareCondition. The bytes
// handed to it are only borrowed for the call.
int CheckCondition(const PictureSource& source, const HwCondition& condition) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(condition.item, source.devmode, source.printerData, &type, &size, &value) != 0) return -1;
  // For a string the value is a pointer to the text, so the comparison gets the text itself and
  // not the bytes of the pointer. A null pointer answers 1 without a comparison.
  if (type == DdmTypeWStr) {
    if (value == 0) return 1;
    return CompareCondition(condition, {type, {reinterpret_cast<const BYTE*>(value), size}});
  }
  BYTE bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);  // little-endian: the value's own width comes first
  // The reported size is capped at the size of the buffer. A two-byte item of 0x0102 is compared
  // as the bytes 02 01.
  return CompareCondition(condition, {type, {bytes, std::min<std::size_t>(size, sizeof bytes)}});
}

BmpResult bmp_MakeLayerHardware(HWND window, int controlId, const PictureSource& source, UiPalette& palette,
                                UiLayer& layer) {
  if (source.ui == nullptr || source.ui->ddd == nullptr) return BmpResult::kDrawFailed;
  CdddHandle* ddd = source.ui->ddd;
  const DWORD capabilities = source.ui->capabilities[0];
  const auto evaluate = [&source](const HwCondition& c) { return CheckCondition(source, c); };
  // The records shown, in record order, with their images; the conditions are settled here.
  std::vector<HwImageRecord> shown;
  std::vector<std::vector<BYTE>> images;
  // Records are numbered from 1 and DDD_ERR_NOT_FOUND marks the end. Another error gives up the
  // whole picture instead of showing part of it.
  for (WORD index = 1;; ++index) {
    DddRecordHeader* record = nullptr;
    const WORD r = ddd_GetDataByIndexX(TRUE, ddd->main, ddd->linked, DDD_CAT_IMAGE_CONDITION, index, &record);
    if (r == DDD_ERR_NOT_FOUND) break;
    if (r != DDD_OK) return BmpResult::kModelDataUnread;
    const auto* data = reinterpret_cast<const DddImConditionData*>(record);
    std::vector<HwCondition> conditions;
    for (WORD i = 0; i < data->conditions.count; ++i) conditions.push_back(ConditionOf(data->conditions.items[i]));
    // Conditions and placement are copied out before the record is freed, as both are used
    // afterwards.
    const DddImStruct at = data->image;
    ddd_Free(&record);
    const auto held = RecordShown(conditions, controlId, capabilities, evaluate);
    if (const auto* status = std::get_if<BmpResult>(&held)) return *status;
    // Skipping here keeps images of hidden records from being loaded, so a broken one among them
    // cannot fail the picture.
    if (!std::get<bool>(held)) continue;
    WORD status = DDD_OK;
    // An image that is not found still adds an empty entry. This keeps images and shown the same
    // length, which the pairing by index below relies on.
    images.push_back(ImageBytes(ddd, at.imageId, status));
    if (status != DDD_OK) return BmpResult::kModelDataUnread;
    shown.push_back({{}, at.x, at.y, {}});
  }
  // The images are attached once both vectors have stopped growing, and they stay alive until the
  // builder has returned.
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i].image = images[i];
  return bmp_MakeLayerHardware(window, shown, controlId, capabilities, evaluate, palette, layer);
}

std::vector<BYTE> ReadModelLogo(CdddHandle* ddd) {
  if (ddd == nullptr) return {};
  WORD logo = 0;
  // A model without a readable logo entry gives empty bytes.
  if (ddd_GetPrinterInfo_orderedItem(ddd->main, DDD_PI_LOGO_IMAGE, 2, 0, &logo) != DDD_OK) return {};
  WORD status = DDD_OK;
  // The status is dropped on purpose of the return type: a missing image and a failed read both
  // reach the caller as empty bytes.
  return ImageBytes(ddd, logo, status);
}

}  // namespace kvt::preview
