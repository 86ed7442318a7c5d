/*
 * Creates tooltip controls and keeps their tools, for the paper trays and for the icons of the
 * layout preview. For trays, bin ids become a bit mask, the mask becomes tools with empty text,
 * and separate helpers work out each text and rectangle. For the layout, local_MakeIconStrings
 * fills a record of slots, uiLayoutToolsAdd registers one tool per slot, and uiLayoutToolsUpdate
 * later sends rectangles and texts. A tool is found again by owner window and id, so updates must
 * use the pair it was added with.
 */
#include "framework/tooltips.h"

#include "framework/ui_text.h"
#include "platform/user/controls.h"
#include "platform/res/resource.h"

#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr UINT kStrStamp = 481;
constexpr UINT kStrHeaderFooter = 5122;
// Stands between a title and its value, while kStrSeparator stands between the parts of one slot.
// Without both texts local_MakeIconStrings makes none.
constexpr UINT kStrNameValue = 5314;
constexpr UINT kStrSeparator = 5315;
constexpr UINT kStrOn = 5316;

// Tool rectangles of the layout icons: 32 x 32 in columns of four, 34 pixels apart.
constexpr int kIconSide = 32;
constexpr int kIconColumn = 34;
constexpr int kIconRows = 4;
constexpr int kIconLeft = 2;

// The rectangle stays zero, so a newly added tool covers no area until uiTltp_NewToolRect gives it
// one.
TOOLINFOW ToolOf(HWND owner, UINT toolId, UINT flags, LPCWSTR text, HINSTANCE resource) {
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.uFlags = flags;
  tool.hwnd = owner;
  tool.uId = toolId;
  tool.hinst = resource;
  tool.lpszText = const_cast<LPWSTR>(text);
  return tool;
}

// Copies text into a buffer of `chars` characters, cut at a whole character.
void CopyBounded(WCHAR* out, int chars, std::u16string_view text) {
  // The text is appended, so the buffer has to hold an empty string first.
  out[0] = u'\0';
  const std::u16string whole(text);
  uiCom_StrCat_toMax(out, whole.c_str(), chars);
}

std::u16string LoadText(HINSTANCE resource, UINT id) {
  WCHAR text[UI_LAYOUT_TEXT_CHARS] = {};
  // A missing string gives an empty result, which the callers take as a failure. LoadStringW cuts
  // a text that does not fit the buffer.
  const int length = LoadStringW(resource, id, text, UI_LAYOUT_TEXT_CHARS);
  return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

// The texts of one slot, joined by the separator as they are added.
class SlotText {
 public:
  // Keeps a reference to source, which therefore has to outlive this object.
  SlotText(const UiLayoutTextSource& source, std::u16string nameValue, std::u16string separator)
      : source_(source), nameValue_(std::move(nameValue)), separator_(std::move(separator)) {}

  // "title: choice" of an item and the choice with that value; false when either is missing.
  bool AddChoice(DDMID id, LONG value) {
    const CdmSelectItemInfo* list = source_.choices ? source_.choices(id) : nullptr;
    if (list == nullptr || list->name == nullptr) return false;
    for (LONG i = 0; i < cdmGetSelectItemNum(list); ++i) {
      // The first choice with the value decides; if it has no name the search ends there instead
      // of trying a later duplicate.
      if (static_cast<LONG>(cdmGetSelectItemDevData(list, i)) != value) continue;
      LPCWSTR name = cdmGetSelectItemName(list, i);
      if (name == nullptr) return false;
      std::u16string_view shown(name);
      // Drops the last carriage return and what follows it, so "A4\rnote" is shown as "A4".
      if (const size_t cr = shown.rfind(u'\r'); cr != std::u16string_view::npos) shown = shown.substr(0, cr);
      Add(std::u16string(list->name) + nameValue_ + std::u16string(shown));
      return true;
    }
    return false;
  }
  void Add(const std::u16string& part) {
    // The separator goes in front of each part but the first, so three parts get two separators
    // and none is left at the end.
    if (parts_ != 0) text_ += separator_;
    text_ += part;
    ++parts_;
  }
  const std::u16string& NameValue() const { return nameValue_; }
  void Store(UiLayoutToolSlot* slot) const {
    local_MakeIconTTString_NonSupport(slot);
    // A slot with no parts ends up without text, which is how a builder reports that there is
    // nothing to show and still returns true.
    if (parts_ == 0) return;
    CopyBounded(slot->text, UI_LAYOUT_TEXT_CHARS, text_);
    slot->hasText = 1;
  }

 private:
  const UiLayoutTextSource& source_;
  std::u16string nameValue_;
  std::u16string separator_;
  std::u16string text_;
  int parts_ = 0;
};

}  // namespace

// Each row ties a paper bin id to one bit of the tray mask, and the bin id also serves as the tool
// id. Bits must stay unique; 0x400 is used by no row.
const TrayToolTipInfo TrayToolTip_TrayInfo[] = {
    {1, 0x1, 0x1201, 0x1201, 0},        {3, 0x2, 0x1202, 0x1202, 1},       {2, 0x4, 0x1203, 0x1203, 2},
    {257, 0x8, 0x1204, 0x1204, 3},      {261, 0x10, 0x1206, 0x1206, 4},    {262, 0x20, 0x1207, 0x1207, 5},
    {11, 0x40, 0x1208, 0x1001, 6},      {265, 0x80, 0x1209, 0x1209, 7},    {266, 0x100, 0x120A, 0x120A, 8},
    {267, 0x200, 0x120B, 0x120B, 9},    {4, 0x800, 0x1205, 0x1205, 10},
};
const int TrayToolTip_TrayCount = static_cast<int>(std::size(TrayToolTip_TrayInfo));

HWND uiTltp_InitToolTip(HWND owner, int maxWidth, HINSTANCE resource) {
  HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, resource, nullptr);
  // Setting a maximum width is also what lets the tip break into several lines; with 0 the text
  // stays on one line.
  if (tooltip != nullptr && maxWidth != 0) SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, maxWidth);
  return tooltip;
}

BOOL uiTltp_AddTool(HWND owner, HWND tooltip, UINT toolId, UINT flags, LPCWSTR text, HINSTANCE resource) {
  if (text == nullptr) return FALSE;
  TOOLINFOW tool = ToolOf(owner, toolId, flags, text, resource);
  return SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
}

BOOL uiTltp_UpdateText(HWND owner, HWND tooltip, UINT toolId, UINT flags, LPCWSTR text) {
  if (text == nullptr) return FALSE;
  // No module is passed, so text must be a real string and not a string resource id.
  TOOLINFOW tool = ToolOf(owner, toolId, flags, text, nullptr);
  // This message returns no result, so TRUE means only that it was sent.
  SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  return TRUE;
}

BOOL uiTltp_NewToolRect(HWND owner, HWND tooltip, UINT toolId, UINT flags, const RECT& rect) {
  TOOLINFOW tool = ToolOf(owner, toolId, flags, nullptr, nullptr);
  tool.rect = rect;
  SendMessageW(tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  return TRUE;
}

DWORD local_SetdwTray(const WORD* binIds, int count) {
  DWORD mask = 0;
  for (int i = 0; binIds != nullptr && i < count; ++i) {
    for (const TrayToolTipInfo& tray : TrayToolTip_TrayInfo) {
      // Bins that are not in the table add nothing, and a repeated bin sets the same bit again.
      // The ids 1, 4 and 300 give 0x1 | 0x800 = 0x801.
      if (tray.binId == binIds[i]) mask |= tray.bit;
    }
  }
  return mask;
}

BOOL uiAddtooltoToolTip(HWND page, const UiTrayToolTip& record, HINSTANCE resource) {
  for (const TrayToolTipInfo& tray : TrayToolTip_TrayInfo) {
    if ((record.trays & tray.bit) == 0) continue;
    // The text is empty but not null, because uiTltp_AddTool refuses null; no tip shows until a
    // text is set. A failure ends the loop and leaves the tools already added in place.
    if (!uiTltp_AddTool(page, record.tooltip, tray.binId, TTF_SUBCLASS, u"", resource)) return FALSE;
  }
  return TRUE;
}

// Gives the fit code that local_SetToolText takes: 2 and 3 lead to the size and orientation names,
// 1 to the first size name. Only the first entry with the paper size counts, and an unlisted size
// gives 1.
int local_TrayAblePaperOrient(const TrayPaperEntry* entries, int count, SHORT paperSize, SHORT orientation,
                              BOOL swappedFeed) {
  for (int i = 0; entries != nullptr && i < count; ++i) {
    if (entries[i].paperSize != paperSize) continue;
    switch (entries[i].feed) {
      case 3: return 2;
      case 0: return 3;
      // Feeds 1 and 2 each suit one orientation, and swappedFeed exchanges them. Feed 1 with
      // orientation 1 gives 2, but gives 1 when swapped; feed 2 with orientation 1 does the
      // opposite.
      case 1: return orientation == (swappedFeed ? 2 : 1) ? 2 : 1;
      case 2: return orientation == (swappedFeed ? 1 : 2) ? 2 : 1;
      default: return 1;
    }
  }
  return 1;
}

BOOL local_SetToolText(WCHAR* text, int fit, LPCWSTR sizeName, LPCWSTR orientationName, LPCWSTR firstSizeName) {
  if (text == nullptr) return FALSE;
  // Emptied first, so a missing name leaves an empty text and not the previous one. The buffer
  // must hold UI_TRAY_TEXT_CHARS characters.
  text[0] = u'\0';
  if (fit == 2 || fit == 3) {
    if (sizeName == nullptr || orientationName == nullptr) return FALSE;
    // The two names are joined with nothing between them, so any space has to come from the names
    // themselves.
    CopyBounded(text, UI_TRAY_TEXT_CHARS, std::u16string(sizeName) + orientationName);
  } else {
    if (firstSizeName == nullptr) return FALSE;
    CopyBounded(text, UI_TRAY_TEXT_CHARS, firstSizeName);
  }
  return TRUE;
}

// The record holds offsets from origin: origin (10, 20) with {0, 5, 30, 25} gives {10, 25, 40,
// 45}.
RECT local_SetToolRect(POINT origin, const RECT& sizeRecord) {
  return {origin.x + sizeRecord.left, origin.y + sizeRecord.top, origin.x + sizeRecord.right,
          origin.y + sizeRecord.bottom};
}

void local_MakeIconTTString_NonSupport(UiLayoutToolSlot* slot) {
  slot->hasText = 0;
  slot->text[0] = u'\0';
}

BOOL local_MakeIconStrings(const kvt::preview::LayoutPreviewOption& option, const UiLayoutTextSource& source,
                           UiLayoutToolTip* record) {
  if (record == nullptr) return FALSE;
  // All slots are cleared before anything can fail, so no text from an earlier call survives. A
  // slot that fails later does not change the TRUE result.
  for (UiLayoutToolSlot& slot : record->slots) local_MakeIconTTString_NonSupport(&slot);
  const std::u16string nameValue = LoadText(source.resource, kStrNameValue);
  const std::u16string separator = LoadText(source.resource, kStrSeparator);
  if (nameValue.empty() || separator.empty()) return FALSE;
  // Each slot: its parts in order; a part that cannot be made leaves the slot without text.
  using Build = bool (*)(const kvt::preview::LayoutPreviewOption&, const UiLayoutTextSource&, SlotText&);
  // A builder's position is its slot index, which also sets the tool id and the icon's place in
  // uiLayoutToolRect, so reordering the builders would move texts to other icons.
  const Build builders[UI_LAYOUT_TOOLS] = {
      [](const auto& o, const auto&, SlotText& t) {
        // Orientation is always named, rotation only when it is not 0. If the rotation choice is
        // missing, the orientation part is lost too, because the slot is then not stored.
        return t.AddChoice(0x0007, o.orientation) && (o.rotation == 0 || t.AddChoice(0x01B5, o.rotation));
      },
      [](const auto& o, const auto& s, SlotText& t) {
        return s.faxModel || o.collated == 0 || t.AddChoice(0x0012, static_cast<LONG>(o.collated));
      },
      [](const auto& o, const auto& s, SlotText& t) {
        if (o.item521 != 0 && !t.AddChoice(0x0521, static_cast<LONG>(o.item521))) return false;
        // The banner state comes either from the single item 0x014C or, with extendedBanner, from
        // three separate items that count only when they are 1.
        if (!s.extendedBanner) {
          if (o.bannerSheet != 0 && !t.AddChoice(0x014C, o.bannerSheet)) return false;
        } else {
          if (o.item194 == 1 && !t.AddChoice(0x0194, 1)) return false;
          if (o.item195 == 1 && !t.AddChoice(0x0195, 1)) return false;
          if (o.item196 == 1 && !t.AddChoice(0x0196, 1)) return false;
        }
        return o.item1CA != 1 || t.AddChoice(0x01CA, 1);
      },
      [](const auto& o, const auto& s, SlotText& t) {
        if (kvt::preview::StampNamed(o)) {
          const std::u16string stamp = LoadText(s.resource, kStrStamp);
          if (stamp.empty()) return false;
          std::u16string_view name(o.stampName);
          t.Add(stamp + t.NameValue() + std::u16string(name.substr(0, UI_LAYOUT_TEXT_CHARS)));
        }
        if (o.headerFooter != 0) {
          const std::u16string title = LoadText(s.resource, kStrHeaderFooter);
          const std::u16string on = LoadText(s.resource, kStrOn);
          if (title.empty() || on.empty()) return false;
          t.Add(title + t.NameValue() + on);
        }
        return o.formOverlay != 1 || t.AddChoice(0x0153, 1);
      },
      [](const auto& o, const auto&, SlotText& t) {
        // Only staple values 9 and 10 and punch value 5 are named here; other values are passed
        // over without failing the slot.
        if ((o.staple == 9 || o.staple == 10) && !t.AddChoice(0x0140, o.staple)) return false;
        if (o.punch == 5 && !t.AddChoice(0x0155, 5)) return false;
        return o.item532 == 0 || t.AddChoice(0x0532, static_cast<LONG>(o.item532));
      },
      [](const auto& o, const auto&, SlotText& t) { return o.folding == 0 || t.AddChoice(0x01C0, o.folding); },
  };
  for (int i = 0; i < UI_LAYOUT_TOOLS; ++i) {
    SlotText text(source, nameValue, separator);
    // Each slot starts with a fresh SlotText, so parts and separators do not carry over from the
    // one before.
    if (builders[i](option, source, text)) text.Store(&record->slots[i]);
  }
  return TRUE;
}

RECT uiLayoutToolRect(const UiLayoutToolSlot& slot, int i) {
  // An empty rectangle keeps the tool registered but out of the mouse's reach.
  if (slot.hasText == 0) return {};
  // Slots fill a column from top to bottom before the next begins. Slot 5 is in column 1, row 1:
  // left 2 + 34 = 36, top 32, so {36, 32, 68, 64}.
  const int left = kIconLeft + kIconColumn * (i / kIconRows);
  const int top = kIconSide * (i % kIconRows);
  return {left, top, left + kIconSide, top + kIconSide};
}

BOOL uiLayoutToolsAdd(HWND page, HWND tooltip, const UiLayoutToolTip& record, HINSTANCE resource) {
  for (int i = 0; i < UI_LAYOUT_TOOLS; ++i) {
    // Slots without text are added as well, so that a later update can give them one without
    // adding tools again.
    if (!uiTltp_AddTool(page, tooltip, UI_LAYOUT_TOOL_FIRST + i, TTF_SUBCLASS, record.slots[i].text, resource)) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL uiLayoutToolsUpdate(HWND page, HWND tooltip, POINT pictureCorner, const UiLayoutToolTip& record) {
  BOOL ok = TRUE;
  for (int i = 0; i < UI_LAYOUT_TOOLS; ++i) {
    RECT rect = uiLayoutToolRect(record.slots[i], i);
    // Slot rectangles are relative to the picture, so its corner is added to get page coordinates.
    if (record.slots[i].hasText != 0) OffsetRect(&rect, pictureCorner.x, pictureCorner.y);
    const UINT id = UI_LAYOUT_TOOL_FIRST + i;
    // The call stands before "&& ok", so it runs even after an earlier failure and the remaining
    // tools are still updated.
    ok = uiTltp_NewToolRect(page, tooltip, id, TTF_SUBCLASS, rect) && ok;
    ok = uiTltp_UpdateText(page, tooltip, id, TTF_SUBCLASS, record.slots[i].text) && ok;
  }
  return ok;
}
