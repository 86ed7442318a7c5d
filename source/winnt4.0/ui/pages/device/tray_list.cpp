/*
 * Paints one line of a tray list or tray combo box in columns: tray name, orientation icon with
 * paper size, and paper type. The line's own text is looked up among the control's current choices
 * to find the tray id, and that id leads to the setting items holding the tray's size, orientation
 * and type. Names are shortened to a character limit, and columns after the first are drawn only
 * where they fit. The text rules are separate functions that need neither a device context nor a
 * dialog.
 */
#include "pages/device/tray_list.h"

#include "core/ui_services/ui_services.h"
#include "framework/msg_info.h"
#include "framework/msg_info_access.h"
#include "framework/page_tables.h"
#include "framework/ui_item_read.h"
#include "framework/ui_text.h"
#include "platform/gdi/gdi.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "core/devmode/ddm_access.h"
#include "winnt4.0/addon/adc_display.h"
#include "winnt4.0/addon/adc_items.h"

#include <vector>

namespace {

constexpr size_t kTrayChars = 20, kSizeChars = 13, kTypeChars = 22;
constexpr UINT kCutMark = 477;
constexpr WORD kPortraitIcon = 1011, kLandscapeIcon = 1012;
// The two columns are in dialog units and go through Column, but kSizeAfterIcon is in pixels. With
// a 12-pixel icon it leaves a gap of 2 pixels.
constexpr int kIconColumn = 65, kTypeColumn = 117, kSizeAfterIcon = 14;
constexpr DDMID kFirstTypeName = 0x1901;

std::u16string Mark() {
  WCHAR mark[8] = {};
  LoadStringW(uiGetDlgHInst(nullptr), kCutMark, mark, 8);
  return mark;
}

void DrawText(HDC dc, int x, int y, const std::u16string& text, size_t limit) {
  const std::u16string shown = local_CutDspString(text, limit, Mark());
  TextOutW(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
}

// Whether a column's text, as cut, ends inside the line from x: a narrow field (the output page's tray
// combo box) shows the columns that fit whole and leaves out the others.
bool Fits(const DRAWITEMSTRUCT& draw, int x, const std::u16string& text, size_t limit) {
  // Measures the same shortened text that DrawText will output, so both must use the same limit
  // and mark.
  const std::u16string shown = local_CutDspString(text, limit, Mark());
  SIZE size{};
  GetTextExtentPoint32W(draw.hDC, shown.c_str(), static_cast<int>(shown.size()), &size);
  return x + size.cx <= draw.rcItem.right;
}

void DrawColumn(const DRAWITEMSTRUCT& draw, int x, int y, const std::u16string& text, size_t limit) {
  if (Fits(draw, x, text, limit)) DrawText(draw.hDC, x, y, text, limit);
}

// A dialog-unit column in pixels of the control's dialog.
int Column(HWND dialog, int units) {
  // MapDialogRect scales by the dialog's font, so columns keep their place relative to the text at
  // other font sizes.
  RECT rect = {units, 0, 0, 0};
  MapDialogRect(dialog, &rect);
  return rect.left;
}

std::u16string Name(LPCWSTR text) { return text == nullptr ? std::u16string() : std::u16string(text); }

// The user name of a custom paper type, empty when it has none.
std::u16string UserTypeName(MsgInfo* info, WORD paperType) {
  DDMID nameItem = 0;
  // Paper types without a name item, or with an id below 0x1901, have no user name.
  if (!uiAdcDsp_GetPaperTypeNameFuncId(paperType, &nameItem) || nameItem < kFirstTypeName) return {};
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(nameItem, info->devmode, info->printerData, &type, &size, &value) != DdmOk ||
      type != DdmTypeWStr || value == 0) {
    return {};
  }
  // The value is a pointer to the text; returning a string copies it, so the result does not
  // depend on that memory later.
  return reinterpret_cast<LPCWSTR>(value);
}

std::u16string TypeText(MsgInfo* info, DDMID typeItem) {
  LONG paperType = 0;
  // An unreadable type gives an empty text, which draws nothing.
  if (!uiReadItem(info->devmode, info->printerData, typeItem, &paperType)) return {};
  const std::u16string user = UserTypeName(info, static_cast<WORD>(paperType));
  return local_TrayTypeText(user.empty() ? nullptr : user.c_str(), uiDoc_GetNowSelectItemNameByDdmID(info, typeItem));
}

}  // namespace

std::u16string local_TraySizeText(WORD paperSize, LPCWSTR sizeName, LPCWSTR orientationName) {
  std::u16string size = Name(sizeName);
  // Takes the first opening and the last closing parenthesis, so nested ones stay in the result.
  // For the tray-fits size, "Auto (A4)" becomes "A4"; for other sizes it becomes "Auto A4". A
  // missing or reversed pair also falls to the second branch.
  const size_t open = size.find(u'('), close = size.rfind(u')');
  if (paperSize == kAdcPaperTrayFits && open != std::u16string::npos && close != std::u16string::npos &&
      close > open) {
    size = size.substr(open + 1, close - open - 1);
  } else {
    std::erase(size, u'(');
    std::erase(size, u')');
  }
  // With the orientation name "Portrait", "A4" becomes "A4 Portrait". An unknown size gets no
  // orientation.
  if (paperSize != kAdcPaperUnknown && orientationName != nullptr) size += u" " + Name(orientationName);
  return size;
}

std::u16string local_TrayTypeText(LPCWSTR userName, LPCWSTR typeName) {
  if (userName != nullptr && userName[0] != 0) return userName;
  const std::u16string name = Name(typeName);
  std::vector<WCHAR> text(name.begin(), name.end());
  text.push_back(0);
  // Shortens the text in place, which is why it works on a terminated, writable copy.
  local_CutParenthesis(text.data());
  return text.data();
}

void uiAdcDsp_OwnerDrawTrayLcbx(MsgInfo* info, const UiControlTbl* row, const DRAWITEMSTRUCT* draw, int index, int x,
                                int y) {
  if (info == nullptr || row == nullptr || draw == nullptr) return;
  // The message numbers depend on index, so the same code can read its text from a list box or a
  // combo box.
  const UINT lengthMessage = uiLbCbCmd(UI_LBCB_GETTEXTLEN, index), textMessage = uiLbCbCmd(UI_LBCB_GETTEXT, index);
  const LRESULT length = SendMessageW(draw->hwndItem, lengthMessage, draw->itemID, 0);
  // Also ends the drawing for an empty control, where the item id is -1 and the length request
  // fails.
  if (length < 0) return;
  // One extra character for the terminator the control writes; the resize below removes it again.
  std::u16string line(static_cast<size_t>(length) + 1, u'\0');
  if (SendMessageW(draw->hwndItem, textMessage, draw->itemID, reinterpret_cast<LPARAM>(line.data())) < 0) return;
  line.resize(static_cast<size_t>(length));
  HDC dc = draw->hDC;
  DrawText(dc, x, y, line, kTrayChars);
  // The lookup goes by the displayed text, so that text must equal the choice's name exactly.
  // Without a match the line keeps just the tray name already drawn.
  const CdmSelectItemData* choice = cdmGetSelectItemDevDataByItemName(uiGetNowSelInfo(info->dialog, row), line.c_str());
  if (choice == nullptr) return;
  const auto trayId = static_cast<WORD>(choice->value & 0xFFFF);
  const int iconX = Column(info->dialog, kIconColumn), typeX = Column(info->dialog, kTypeColumn);
  DDMID items[5] = {};
  if (ioBinLib_GetInputBinConfig(trayId, items)) {
    LONG paperSize = 0, orientation = 0;
    if (!uiReadItem(info->devmode, info->printerData, items[0], &paperSize)) return;
    // An unknown paper size skips the orientation read, which leaves out both the icon and the
    // orientation name.
    const bool oriented = paperSize != kAdcPaperUnknown && uiReadItem(info->devmode, info->printerData, items[1], &orientation);
    const LPCWSTR orientationName = oriented ? uiDoc_GetNowSelectItemNameByDdmID(info, items[1]) : nullptr;
    const std::u16string size = local_TraySizeText(static_cast<WORD>(paperSize),
                                                   uiDoc_GetNowSelectItemNameByDdmID(info, items[0]), orientationName);
    // The orientation icon goes with the size text after it: both or neither.
    if (!Fits(*draw, iconX + kSizeAfterIcon, size, kSizeChars)) return;
    if (oriented) {
      // Orientation 1 is portrait; every other value gets the landscape icon.
      const WORD icon = orientation == 1 ? kPortraitIcon : kLandscapeIcon;
      // LoadIconW returns a shared icon, so it must not be destroyed here.
      if (HICON picture = LoadIconW(uiGetDlgHInst(nullptr), MAKEINTRESOURCEW(icon)); picture != nullptr) {
        DrawIconEx(dc, iconX, y, picture, 12, 12, 0, nullptr, DI_NORMAL);
      }
    }
    DrawText(dc, iconX + kSizeAfterIcon, y, size, kSizeChars);
    DrawColumn(*draw, typeX, y, TypeText(info, items[2]), kTypeChars);
    return;
  }
  // Trays without tray items show the paper type the document settings give them.
  DDMID typeItem = 0;
  LONG bypassType = 0;
  // Trays 4 and 260 take their type from item 0x184, and tray 7 from 0x1C5. Tray 7 shows no type
  // in control 1210, nor in control 1016 while 0x1C5 is 48. If that read fails the item is still
  // chosen, but TypeText then returns an empty text.
  if (trayId == 4 || trayId == 260) typeItem = 0x184;
  if (trayId == 7 && row->controlId != 1210 &&
      !(row->controlId == 1016 && uiReadItem(info->devmode, info->printerData, 0x1C5, &bypassType) &&
        bypassType == 48)) {
    typeItem = 0x1C5;
  }
  if (typeItem != 0) DrawColumn(*draw, typeX, y, TypeText(info, typeItem), kTypeChars);
}
