// The colour settings of a job, read item by item through the effective-value layer.
#include "core/devmode/ddm_effective.h"
#include "winnt4.0/spool/colorconv/color_settings.h"

namespace {

// Compared with the value read, so an item that really holds 0xFFFFFFFF is taken as unread too.
constexpr DWORD kColorSettingsReadReadFailed = 0xFFFFFFFF;

struct NumberItem {
  DWORD id;
  DWORD ColorSettings::*field;
};

constexpr NumberItem kNumberItems[] = {
    {270, &ColorSettings::colorMode},    {1314, &ColorSettings::adjustPerKind},
    {273, &ColorSettings::adjustedKinds}, {1326, &ColorSettings::grayText},
    {1327, &ColorSettings::grayGraphics}, {286, &ColorSettings::correction},
    {287, &ColorSettings::whitePointIndex}, {288, &ColorSettings::gammaIndex},
    {1303, &ColorSettings::useProfile1},  {1304, &ColorSettings::useProfile2},
    {1305, &ColorSettings::sameProfile},  {291, &ColorSettings::libraryMode},
};

// Two member pointers are applied in turn: the first picks the object kind inside the settings,
// the second the value inside that kind.
struct LccItem {
  DWORD id;
  LccValues ColorSettings::*kind;
  SHORT LccValues::*value;
};

constexpr LccItem kLccItems[] = {
    {275, &ColorSettings::text, &LccValues::lightness},     {279, &ColorSettings::text, &LccValues::chroma},
    {283, &ColorSettings::text, &LccValues::contrast},      {276, &ColorSettings::graphics, &LccValues::lightness},
    {280, &ColorSettings::graphics, &LccValues::chroma},    {284, &ColorSettings::graphics, &LccValues::contrast},
    {277, &ColorSettings::image, &LccValues::lightness},    {281, &ColorSettings::image, &LccValues::chroma},
    {285, &ColorSettings::image, &LccValues::contrast},     {274, &ColorSettings::all, &LccValues::lightness},
    {278, &ColorSettings::all, &LccValues::chroma},         {282, &ColorSettings::all, &LccValues::contrast},
};

struct StringItem {
  DWORD id;
  std::u16string ColorSettings::*field;
};

constexpr StringItem kStringItems[] = {{1832, &ColorSettings::profile1}, {1833, &ColorSettings::profile2}};

// Maps the failure value to 0, so no caller has to test for it and a missing item reads like a
// setting that is off.
DWORD Number(void* devmode, void* printerData, DWORD id) {
  const DWORD value = CoreDDM_GetValueEx(devmode, printerData, id, 0);
  return value == kColorSettingsReadReadFailed ? 0 : value;
}

}  // namespace

// The settings are reset first, so a string item that cannot be read stays empty instead of
// keeping what the caller's structure held before.
void ColorConv_ReadSettings(void* devmode, void* printerData, ColorSettings* settings) {
  *settings = ColorSettings{};
  for (const NumberItem& item : kNumberItems) settings->*item.field = Number(devmode, printerData, item.id);
  // The casts keep the low 16 bits with their sign: an item value of 0xFFFFFFFB is stored as -5.
  for (const LccItem& item : kLccItems) {
    // Adjustments are signed values kept in the item's 32 bits.
    (settings->*item.kind).*item.value = static_cast<SHORT>(static_cast<LONG>(Number(devmode, printerData, item.id)));
  }
  for (const StringItem& item : kStringItems) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    // For these items the value is the address of a string, hence the test for 0 after a
    // successful call. The assignment copies the characters, so the settings do not depend on that
    // address afterwards.
    if (CoreDDM_GetValue(item.id, devmode, printerData, &type, &size, &value) == 0 && value != 0)
      settings->*item.field = reinterpret_cast<LPCWSTR>(value);
  }
}
