// Tooltips of the printer picture (one tool per installed input tray, telling the paper loaded
// there) and of the layout picture's icon strip (one tool per icon, telling the settings behind
// it): the tooltip operations, the two per-sheet records and how their texts and rectangles are made.
#pragma once

#include "core/handle/select_item_info.h"
#include "core/ui_services/ui_data.h"
#include "preview/layout_option.h"
#include "platform/user/window.h"

#include <functional>

inline constexpr int UI_TOOLTIP_MAXWIDTH = 256;

// The tooltip window of owner ("tooltips_class32", TTS_ALWAYSTIP) with resource as its instance;
// the widest tip set when maxWidth is not 0. Null on failure.
HWND uiTltp_InitToolTip(HWND owner, int maxWidth, HINSTANCE resource);
// A rectangle tool of owner with an empty rectangle; 0 for a null text or a refused tool.
BOOL uiTltp_AddTool(HWND owner, HWND tooltip, UINT toolId, UINT flags, LPCWSTR text, HINSTANCE resource);
// 0 for a null text.
BOOL uiTltp_UpdateText(HWND owner, HWND tooltip, UINT toolId, UINT flags, LPCWSTR text);
BOOL uiTltp_NewToolRect(HWND owner, HWND tooltip, UINT toolId, UINT flags, const RECT& rect);

// --- Input trays ---------------------------------------------------------------------------------

inline constexpr int UI_TRAY_TEXTS = 13;
inline constexpr int UI_TRAY_TEXT_CHARS = 128;
// Bin 4's text is the name of the choice with value 4 of this item.
inline constexpr DDMID UI_TRAY_BIN4_ITEM = 0x0109;

struct TrayToolTipInfo {
  WORD binId;
  DWORD bit;
  DDMID pictureItem;
  DDMID installedItem;
  DWORD textBuffer;
};
// The trays in the order their tools are made.
extern const TrayToolTipInfo TrayToolTip_TrayInfo[];
extern const int TrayToolTip_TrayCount;

// One per sheet.
struct UiTrayToolTip {
  HWND tooltip;
  DWORD trays;  // installed-tray mask
  WCHAR texts[UI_TRAY_TEXTS][UI_TRAY_TEXT_CHARS];
};

// The installed-tray mask of the device description's input-tray bin IDs; unknown IDs add nothing.
DWORD local_SetdwTray(const WORD* binIds, int count);
// Adds an empty tool for every tray in the mask; 1, or 0 at the first refusal.
BOOL uiAddtooltoToolTip(HWND page, const UiTrayToolTip& record, HINSTANCE resource);
// Makes the sheet's tray tooltip record once: the installed-tray mask of the device description's
// input trays and the root pages' tooltip window (which must exist). 1 when the sheet holds one.
BOOL uiCreateToolTip(HWND page);
// At each activation of a page with the printer picture (control 1187): per installed tray, the
// tool's rectangle (the size record of its picture item's choice, from the picture's corner) and
// text (the paper loaded, or the bypass tray's name); a tray not installed gets an empty rectangle.
// 0 when the record, the picture or a tray's data is missing (trays done keep their state).
BOOL uiSettooltoToolTip(struct MsgInfo* info, HWND page);
// Frees the sheet's tray tooltip record (its window goes with the page that owns it).
void uiFreeToolTip(UiData* data);

// A paper the tray accepts and the direction it feeds in.
struct TrayPaperEntry {
  SHORT paperSize;
  SHORT feed;
};
// How the paper fits the tray: 3 or 2 fits (the size and orientation are named), 1 does not (the
// size item's first choice is named). The model's capability 0x80000000 swaps the feed directions'
// orientations.
int local_TrayAblePaperOrient(const TrayPaperEntry* entries, int count, SHORT paperSize, SHORT orientation,
                              BOOL swappedFeed);
// A tray's text into a buffer of UI_TRAY_TEXT_CHARS: the two names one after the other when the paper
// fits (fit 2 or 3), else the first name alone; cut at a whole character. 0 for a null name.
BOOL local_SetToolText(WCHAR* text, int fit, LPCWSTR sizeName, LPCWSTR orientationName, LPCWSTR firstSizeName);
// A tray's tool rectangle: the size record's corners from the printer picture's origin.
RECT local_SetToolRect(POINT origin, const RECT& sizeRecord);

// --- Layout icons ----------------------------------------------------------------------------------

inline constexpr int UI_LAYOUT_TOOLS = 6;
inline constexpr UINT UI_LAYOUT_TOOL_FIRST = 7000;
inline constexpr int UI_LAYOUT_TEXT_CHARS = 256;

struct UiLayoutToolSlot {
  DWORD hasText;
  WCHAR text[UI_LAYOUT_TEXT_CHARS];
};
// One per sheet.
struct UiLayoutToolTip {
  UiLayoutToolSlot slots[UI_LAYOUT_TOOLS];
};

// What the texts are made of: the module's strings, and an item's choice list with its title
// (null when the item has none); the model's fax and capability facts.
struct UiLayoutTextSource {
  HINSTANCE resource;
  std::function<const CdmSelectItemInfo*(DDMID)> choices;
  BOOL faxModel;
  BOOL extendedBanner;  // capability 0x8000000
};

// Clears a slot: no text.
void local_MakeIconTTString_NonSupport(UiLayoutToolSlot* slot);
// Makes the six texts; 1, or 0 for missing strings or a null record.
BOOL local_MakeIconStrings(const kvt::preview::LayoutPreviewOption& option, const UiLayoutTextSource& source,
                           UiLayoutToolTip* record);
// Slot i's rectangle relative to the picture's top-left corner; empty for a slot without text.
RECT uiLayoutToolRect(const UiLayoutToolSlot& slot, int i);
// Adds the six tools with their texts.
BOOL uiLayoutToolsAdd(HWND page, HWND tooltip, const UiLayoutToolTip& record, HINSTANCE resource);
// Sets the six rectangles (offset by the picture's corner in the page) and texts; 0 when one of
// these calls failed.
BOOL uiLayoutToolsUpdate(HWND page, HWND tooltip, POINT pictureCorner, const UiLayoutToolTip& record);
