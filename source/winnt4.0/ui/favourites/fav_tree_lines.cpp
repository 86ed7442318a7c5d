/*
 * Turns single settings of a favourite into the text lines of the tree and builds the paper margin
 * branch. l_MakeFncAndItemName reads an item, finds its name, picks the way its value is shown
 * (choice name, number, mask, paper name, positions) and puts a star in front when it differs from
 * the default. The small fav_Tree functions do the reading, comparing, naming and inserting, and
 * fav_tree.cpp uses them too. l_subDispPaperMargin inserts its lines itself, because they come
 * from the margins stored for each paper and not from a table. Nothing is kept between calls;
 * everything comes from the FavTreeContext.
 */
#include "favourites/fav_tree_lines.h"

#include "core/devmode/ddm_access.h"
#include "core/paper/define_paper.h"
#include "core/scrambler/scrambler.h"
#include "core/ui_services/ui_data.h"
#include "core/ui_services/ui_services.h"
#include "core/util/system_util.h"
#include "favourites/fav_margins.h"
#include "framework/insert_position.h"
#include "framework/ui_numbers.h"
#include "framework/unit_text.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/win/memory.h"
#include "platform/win/registry.h"
#include "platform/win/wstring.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace {

constexpr DDMID kScale = 0x000B, kScaleSet = 0x052C, kIcmIntent = 0x0017, kFavTreeLinesStampColour = 0x012D;
constexpr DDMID kFavTreeLinesInsertPositions = 0x072A;
constexpr DDMID kProfileMonitor = 0x0728, kProfileImage = 0x0729, kProfilesOn = 0x0517, kImageProfileOn = 0x0518,
                kPrinterProfile = 0x0519;
// Texts shown in place of a profile: one when profiles are switched off, the other when the
// printer's profile is used.
constexpr LONG kProfilesOff = 79, kPrinterProfileText = 80;
constexpr DDMID kFavTreeLinesPaperSize = 0x0008, kFavTreeLinesTrayPaperSize = 0x0106, kFavTreeLinesOrientation = 0x0007, kMarginPrinting = 0x0183;
// This order is shared by the names, defaults and stored margins below, which are matched by index
// alone.
constexpr DDMID kMarginItems[] = {0x0721, 0x0722, 0x0723, 0x0724};  // left, right, top, bottom
constexpr LONG kPaperMarginsHeading = 5133;
// Settings whose number is a length and follows the sheet's unit. The margin items are not listed,
// since their lines ask for a length directly.
constexpr DDMID kLengthItems[] = {0x010C, 0x010D, 0x0144, 0x01CC, 0x01CD};

// Numbers a page shows in another form than stored, shown here as there: the colour-balance levels as
// the steps of their tab, the default font size with the decimal of the font dialog.
struct ShownNumber {
  // Both ends belong to the range.
  DDMID first, last;
  bool steps;    // through the stored-to-shown conversion of the pages
  int decimals;  // places after the point
};
// The first row covers the twelve items of the four colour-balance lists, 0x0188 to 0x0193; the
// second covers a single item.
constexpr ShownNumber kShownNumbers[] = {{0x0188, 0x0193, true, 0}, {0x0181, 0x0181, false, 1}};

// Null means the number has no special form. The ranges do not overlap, so the order of the rows
// does not matter.
const ShownNumber* ShownNumberOf(DDMID id) {
  for (const ShownNumber& row : kShownNumbers) {
    if (id >= row.first && id <= row.last) return &row;
  }
  return nullptr;
}

// A password and the secret item its scrambled copy is kept in.
struct PasswordItem {
  DDMID id;
  DDMID secret;
};
// The first item of a pair is the row in the tree; the second is read only when the context says
// passwords are scrambled.
constexpr PasswordItem kFavTreeLinesPasswords[] = {{0x01B4, 0x0742}, {0x140A, 0x1427}};

bool FavTreeLinesContains(const DDMID* begin, const DDMID* end, DDMID id) { return std::find(begin, end, id) != end; }

std::u16string Star(bool differs) { return differs ? u"*" : u""; }

// A length in the sheet's unit with that unit's decimal places; any other number as it is.
std::u16string NumberText(const FavTreeContext& context, DDMID id, DWORD type, ULONG_PTR value, bool length) {
  // A special form wins over the length flag: such a number gets no unit conversion, only its own
  // steps and decimals.
  const ShownNumber* form = ShownNumberOf(id);
  // A plain value keeps its type here, so a string item comes back as its text.
  if (!length && form == nullptr) return fav_TreeValueText(type, value);
  LONG number = static_cast<LONG>(value);
  LONG decimals = 0;
  if (form != nullptr) {
    if (form->steps) number = uiCalcSetValue(2, id, number);
    decimals = form->decimals;
  } else {
    // Lengths are stored in millimetre terms, so only the inch display converts the number. The
    // decimal places are then asked for in the same unit, so both steps have to use context.unit.
    if (context.unit == UI_UNIT_INCH) number = uiMMToInchByDdmId(number, id);
    uiGetMmInchDotPos(id, context.unit, &decimals);
  }
  LPWSTR text = nullptr;
  // If formatting fails, the number shows as plain digits instead of losing the line.
  if (!uiNumtoStr(&text, static_cast<int>(decimals), TRUE, DdmTypeI32, static_cast<DWORD>(number))) {
    return fav_TreeValueText(DdmTypeI32, static_cast<ULONG_PTR>(number));
  }
  // The text is copied before its global memory is freed; the caller gets a string that owns its
  // characters.
  std::u16string shown(text);
  GlobalFree(text);
  return shown;
}

// The value as the item's select method names it; false for a method the tree does not show or a
// value that is none of the choices.
bool FavTreeLinesChoiceText(const FavTreeContext& context, DDMID id, const CdmSelectItemInfo* choices, DWORD type, ULONG_PTR value,
                std::u16string* shown) {
  // The select method decides the form: lists look the value up, a single-value item shows its one
  // name, and ranges and inputs show a number.
  switch (cdmGetSelMethod(choices)) {
    case kSelectOnOff:
    case kSelectList: {
      const LONG count = cdmGetSelectItemNum(choices);
      for (LONG i = 0; i < count; ++i) {
        // The first entry whose device value equals the stored value gives the name; later entries
        // with the same value are not reached.
        if (cdmGetSelectItemDevData(choices, i) != value) continue;
        LPCWSTR name = cdmGetSelectItemName(choices, i);
        *shown = name == nullptr ? u"" : name;
        // Drops everything from the last carriage return on, so "Long edge\rx" shows as "Long
        // edge". Without one, rfind gives npos, the largest size, and min keeps the full length.
        shown->resize(std::min(shown->size(), shown->rfind(u'\r')));
        return true;
      }
      // A stored value that is none of the choices has no name, and the caller then leaves the
      // line out.
      return false;
    }
    // With one possible value, entry 0 gives the text and the stored value is not compared.
    case kSelectOneValue: {
      LPCWSTR name = cdmGetSelectItemName(choices, 0);
      *shown = name == nullptr ? u"" : name;
      return true;
    }
    case kSelectRange:
    case kSelectInput:
      *shown = NumberText(context, id, type, value, FavTreeLinesContains(std::begin(kLengthItems), std::end(kLengthItems), id));
      return true;
    default: return false;
  }
}

// A user-defined paper shows the user's name for it, with its size in the sheet's unit; false for
// any other paper.
bool l_CreatePaperSizeString(const FavTreeContext& context, ULONG_PTR value, std::u16string* shown) {
  // Only the low 16 bits of the value take part in the search. When nothing is found, the caller
  // goes on to the ordinary list of papers.
  CdddPaper paper{};
  if (!cdmSearchDefineInfo(context.devmode, context.printerData, &paper, static_cast<WORD>(value))) return false;
  // The name is built from the paper's data, so it has to be made before the paper is freed on the
  // next line. A paper without a name counts as not found.
  LPWSTR name = paper.name[0] == u'\0' ? nullptr : cdmGetDefinePaperName(context.resource, &paper, &context.paperUnit);
  cdddSamePaperFree(&paper);
  if (name == nullptr) return false;
  *shown = name;
  GlobalFree(name);
  return true;
}

// l_subDispPassword: only as many "*" as the password has characters. With scrambled passwords the
// secret item's copy is decoded to count them; the plain text is wiped before it is freed.
std::u16string PasswordMask(const FavTreeContext& context, const PasswordItem& item, DWORD type, ULONG_PTR value) {
  // A plain password of five characters gives "*****"; an empty one gives an empty mask.
  if (!context.scrambledPasswords) return std::u16string(fav_TreeValueText(type, value).size(), u'*');
  DWORD secretType = 0;
  ULONG_PTR secret = 0;
  // An unreadable secret item gives an empty mask. The line itself still appears, with nothing
  // after the colon.
  if (!fav_TreeRead(context.devmode, context.printerData, item.secret, &secretType, &secret)) return {};
  const std::u16string scrambled = fav_TreeValueText(secretType, secret);
  LPWSTR plain = nullptr;
  // An empty secret is not decoded at all, and a decoder that succeeds without giving text is
  // treated like a failure.
  if (scrambled.empty() || !qvlib_EncodeOrDecodeData(2, scrambled.c_str(), &plain) || plain == nullptr) return {};
  // The length has to be taken before the wipe, because afterwards the text begins with a NUL and
  // would count as 0.
  const auto length = static_cast<size_t>(lstrlenW(plain));
  std::fill_n(plain, length, u'\0');
  GlobalFree(plain);
  return std::u16string(length, u'*');
}

// The colour profile lines: named by their switch item, showing the profile or why none is used.
bool ProfileLine(const FavTreeContext& context, DDMID id, DWORD type, ULONG_PTR value, std::u16string* text,
                 bool* differs) {
  // Each profile line has its own switch item, which gives both the name of the line and the
  // on/off state.
  const DDMID onItem = id == kProfileMonitor ? kProfilesOn : kImageProfileOn;
  const std::u16string name = fav_TreeItemName(context, onItem, nullptr);
  DWORD onType = 0;
  ULONG_PTR on = 0;
  // Unlike most settings, the profile lines need their switch: with a hidden name or an unreadable
  // switch the line is left out.
  if (name.empty() || name[0] == u'!' || !fav_TreeRead(context.devmode, context.printerData, onItem, &onType, &on)) {
    return false;
  }
  DWORD printerType = 0;
  ULONG_PTR printerProfile = 0;
  std::u16string shown = fav_TreeValueText(type, value);
  // Off comes first, so a stored profile name is not shown while its switch is 0. With the switch
  // on, the image line shows the printer profile text if that item is non-zero, otherwise the
  // stored profile.
  if (on == 0) {
    shown = fav_TreeLoadText(context.resource, kProfilesOff);
  } else if (id == kProfileImage &&
             fav_TreeRead(context.devmode, context.printerData, kPrinterProfile, &printerType, &printerProfile) &&
             printerProfile != 0) {
    shown = fav_TreeLoadText(context.resource, kPrinterProfileText);
  }
  *differs = fav_TreeDiffers(context, id == kProfileMonitor ? kProfilesOn : kPrinterProfile);
  *text = Star(*differs) + name.substr(0, name.find(u'\n')) + u" : " + shown;
  return true;
}

// The stamp colour: its red, green and blue parts (bytes 0, 1, 2), each marked when it differs.
void ColourLines(const FavTreeContext& context, ULONG_PTR value, std::u16string* text, bool* differs,
                 std::vector<std::u16string>* leading) {
  DWORD type = 0;
  ULONG_PTR standard = 0;
  // If the default colour cannot be read, no part is marked as different.
  const bool haveDefault = fav_TreeRead(context.defaults, context.printerData, kFavTreeLinesStampColour, &type, &standard);
  constexpr char16_t kParts[] = u"RGB";
  *differs = false;
  for (int part = 0; part < 3; ++part) {
    // Shifts the part down to the lowest byte. For 0x00FF8040 the parts are 0x40, 0x80 and 0xFF,
    // so the lines read R : 64, G : 128 and B : 255.
    const ULONG_PTR mine = (value >> (8 * part)) & 0xFF;
    const bool partDiffers = haveDefault && mine != ((standard >> (8 * part)) & 0xFF);
    *differs = *differs || partDiffers;
    const std::u16string line = Star(partDiffers) + kParts[part] + u" : " + fav_TreeValueText(DdmTypeI32, mine);
    // Red and green go out as extra lines and blue becomes the row's own text. The differs flag
    // covers all three, so a change in red alone still opens the branches above.
    if (part < 2) {
      // A caller that passes no leading list gets only the blue line.
      if (leading != nullptr) leading->push_back(line);
    } else {
      *text = line;
    }
  }
}

// The favourite's stored margins of a paper, or the defaults.
std::array<LONG, 4> PaperMargins(const FavTreeContext& context, HKEY key, ULONG_PTR paper, int orientation,
                                 const std::array<LONG, 4>& defaults) {
  // Starts from the defaults, so a missing key or a failed read shows them unmarked.
  std::array<LONG, 4> margins = defaults;
  if (key == nullptr) return margins;
  // The margins are looked up under the paper's number written in decimal: paper 9 is asked for as
  // "9". The digits are plain ASCII, so copying them one by one widens them correctly.
  const std::string digits = std::to_string(static_cast<unsigned>(paper));
  const std::u16string name(digits.begin(), digits.end());
  // A buffer of its own keeps the defaults whole if the read fails after filling only some of the
  // four.
  LONG stored[4] = {};
  if (GetCurrentUserUserSelPpMgnbyPaperID(context.printer, key, name.c_str(), orientation, stored)) {
    std::copy(std::begin(stored), std::end(stored), margins.begin());
  }
  return margins;
}

}  // namespace

// TVI_LAST keeps the lines in the order of the calls. The control copies the text on insertion, so
// the string may be a temporary, and the const_cast is only there for the type of the field.
// Returns null when the item could not be inserted.
HTREEITEM fav_TreeInsert(HWND tree, HTREEITEM parent, const std::u16string& text) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPWSTR>(text.c_str());
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The returned pointer owns the choices and may hold null, so callers test it before they read the
// entries.
CdmSelectInfoPtr fav_TreeChoices(const FavTreeContext& context, DDMID id) {
  return CdmSelectInfoPtr(
      cdmCreateSelectItemInfo(context.resource, context.ddd, id, context.devmode, context.printerData, nullptr));
}

// For a string item, value receives a pointer to the text and type says so; fav_TreeValueText
// turns either kind into a string. The size is needed for the call but not passed on.
bool fav_TreeRead(KVTDEVMODE* devmode, void* printerData, DDMID id, DWORD* type, ULONG_PTR* value) {
  DWORD size = 0;
  return ddm_GetValue(id, devmode, printerData, type, &size, value) == DdmOk;
}

// A null string pointer gives empty text. Any other type is read as a signed 32-bit number, so
// 0xFFFFFFFF becomes "-1".
std::u16string fav_TreeValueText(DWORD type, ULONG_PTR value) {
  if (type == DdmTypeWStr) return value == 0 ? std::u16string() : std::u16string(reinterpret_cast<LPCWSTR>(value));
  const std::string digits = std::to_string(static_cast<LONG>(value));
  return std::u16string(digits.begin(), digits.end());
}

// Compares the values as text, because two equal strings have different pointers in the favourite
// and in the defaults. If either side cannot be read there is nothing to compare, and the line
// stays unmarked.
bool fav_TreeDiffers(const FavTreeContext& context, DDMID id) {
  DWORD type = 0, defaultType = 0;
  ULONG_PTR value = 0, defaultValue = 0;
  if (!fav_TreeRead(context.devmode, context.printerData, id, &type, &value) ||
      !fav_TreeRead(context.defaults, context.printerData, id, &defaultType, &defaultValue)) {
    return false;
  }
  return fav_TreeValueText(type, value) != fav_TreeValueText(defaultType, defaultValue);
}

// The zero-filled buffer gives an empty string when the id does not exist. A text longer than the
// buffer is cut to fit it.
std::u16string fav_TreeLoadText(HINSTANCE resource, LONG id) {
  WCHAR text[kFavTreeLineChars] = {};
  LoadStringW(resource, static_cast<UINT>(id), text, kFavTreeLineChars);
  return text;
}

// Prefers the name that came with the choices, and asks the DDD only when there are no choices or
// their name is empty. The result may be empty, which the callers treat like a hidden name.
std::u16string fav_TreeItemName(const FavTreeContext& context, DDMID id, const CdmSelectItemInfo* choices) {
  LPCWSTR given = choices == nullptr ? nullptr : cdmGetSelectFuncName(choices);
  if (given != nullptr && given[0] != u'\0') return given;
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  std::u16string found;
  if (cdddGetSelectItemInfo(context.ddd, id, &method, &count, &name, &status) && name != nullptr) found = name;
  // Freed whether or not the call succeeded, and only after the text was copied into found.
  if (name != nullptr) GlobalFree(name);
  return found;
}

bool l_RemakeDspFncAndItemName(std::u16string* name) {
  if (name->empty() || (*name)[0] == u'!') return false;
  // Keeps the part before the first line feed. If there is none, find gives npos and min leaves
  // the name at its full length.
  name->resize(std::min(name->size(), name->find(u'\n')));
  return true;
}

// Works from special to general: rows with a line format of their own return early, then the name
// is settled, then one branch fills in the value. False drops the line together with the children
// it would have had, so text and differs may be used only after true.
bool l_MakeFncAndItemName(const FavTreeContext& context, const UserDevmodeTbl& row, std::u16string* text,
                          bool* differs, std::vector<std::u16string>* leading) {
  DWORD type = 0;
  ULONG_PTR value = 0;
  // An item the model does not have fails here, which is how the tables can list settings for all
  // models.
  if (!fav_TreeRead(context.devmode, context.printerData, row.id, &type, &value)) return false;
  DWORD osVersion = 0;
  if (row.id == kIcmIntent && osVer_IsAvaliableICM(&osVersion) != 1) return false;  // no colour management
  if (row.id == kProfileMonitor || row.id == kProfileImage) return ProfileLine(context, row.id, type, value, text, differs);
  if (row.id == kFavTreeLinesStampColour) {
    ColourLines(context, value, text, differs, leading);
    return true;
  }
  // Null choices are not an error yet: the name can come from the DDD, and masks, positions, fonts
  // and user papers do without them.
  const CdmSelectInfoPtr choices = fav_TreeChoices(context, row.id);
  std::u16string name =
      row.stringId != 0 ? fav_TreeLoadText(context.resource, row.stringId) : fav_TreeItemName(context, row.id, choices.get());
  if (!l_RemakeDspFncAndItemName(&name)) return false;
  DWORD scaleSetType = 0;
  ULONG_PTR scaleSet = 0;
  // Only a scale switch that reads as 0 replaces the value. If the switch cannot be read, the
  // favourite's own scale is shown.
  if (row.id == kScale && fav_TreeRead(context.devmode, context.printerData, kScaleSet, &scaleSetType, &scaleSet) &&
      scaleSet == 0) {
    // Without a scale of its own the favourite prints at the model's default scale.
    if (!fav_TreeRead(context.defaults, context.printerData, kScale, &type, &value)) return false;
  }
  // Ends at the end of the array for a row that is not a password, and that is what the branch
  // below tests.
  const auto* password = std::find_if(std::begin(kFavTreeLinesPasswords), std::end(kFavTreeLinesPasswords),
                                      [&](const PasswordItem& item) { return item.id == row.id; });
  // The first branch that fits fills this in. Passwords have to be caught before the general
  // lookup, or their text could be shown; a paper that is not user-defined falls through to its
  // choice name.
  std::u16string shown;
  if (row.id == kFavTreeLinesInsertPositions) {
    std::array<DDMID, UI_CVI_POSITIONS> items{};
    // The positions lie in consecutive items from 0x072A on, so i = 2 reads 0x072C. The row's own
    // value is only the first of them.
    for (int i = 0; i < UI_CVI_POSITIONS; ++i) items[static_cast<size_t>(i)] = static_cast<DDMID>(kFavTreeLinesInsertPositions + i);
    WCHAR positions[kFavTreeLineChars] = {};
    if (!uiCvi_MakeDispPosStrByDmValue(positions, kFavTreeLineChars, context.devmode,
                                       static_cast<PrinterData*>(context.printerData), items.data(), UI_CVI_POSITIONS)) {
      return false;
    }
    shown = positions;
  } else if (password != std::end(kFavTreeLinesPasswords)) {
    shown = PasswordMask(context, *password, type, value);
  } else if (row.stringId != 0 && type == DdmTypeWStr) {
    shown = fav_TreeValueText(type, value);  // a font: its face name
  } else if ((row.id == kFavTreeLinesPaperSize || row.id == kFavTreeLinesTrayPaperSize) &&
             l_CreatePaperSizeString(context, value, &shown)) {
    // a user paper: the user's name for it
  } else if (!choices || !FavTreeLinesChoiceText(context, row.id, choices.get(), type, value, &shown)) {
    // Reached without choices, or with a value or method that has no text; the line is left out
    // rather than shown without a value.
    return false;
  }
  *differs = fav_TreeDiffers(context, row.id);
  *text = Star(*differs) + name + u" : " + shown;
  if (text->size() >= kFavTreeLineChars) text->resize(kFavTreeLineChars - 1);  // each line fits its 256 characters
  return true;
}

namespace {
// The four margin lines of one paper, each marked where it differs from the default; true when one
// does.
bool l_subDispPaperMarginValue(HWND tree, const FavTreeContext& context, HTREEITEM paper,
                               const std::array<std::u16string, 4>& names, const std::array<LONG, 4>& margins,
                               const std::array<LONG, 4>& defaults) {
  bool any = false;
  for (size_t i = 0; i < margins.size(); ++i) {
    // Compares the stored numbers, not the shown texts, so rounding to the sheet's unit cannot
    // hide a small difference.
    const bool differs = margins[i] != defaults[i];
    any = any || differs;
    fav_TreeInsert(tree, paper,
                   Star(differs) + names[i] + u" : " +
                       NumberText(context, kMarginItems[i], DdmTypeI32, static_cast<ULONG_PTR>(margins[i]), true));
  }
  return any;
}
}  // namespace

// Adds the heading, one line per paper and four margins below each. The result is true only when a
// margin differs from its default, and the caller uses it to expand the branches above.
bool l_subDispPaperMargin(HWND tree, const FavTreeContext& context, HTREEITEM parent) {
  // While the margin printing item has its default value, the whole branch is left out.
  if (!fav_TreeDiffers(context, kMarginPrinting)) return false;
  const CdmSelectInfoPtr papers = fav_TreeChoices(context, kFavTreeLinesPaperSize);
  DWORD type = 0;
  ULONG_PTR orientation = 0;
  if (!papers || !fav_TreeRead(context.devmode, context.printerData, kFavTreeLinesOrientation, &type, &orientation)) return false;
  std::array<std::u16string, 4> names;
  std::array<LONG, 4> defaults{};
  // Names and defaults are collected before anything is inserted, so a hidden or unreadable margin
  // item ends the function without leaving half a branch in the tree.
  for (size_t i = 0; i < names.size(); ++i) {
    ULONG_PTR standard = 0;
    names[i] = fav_TreeItemName(context, kMarginItems[i], nullptr);
    if (!l_RemakeDspFncAndItemName(&names[i]) ||
        !fav_TreeRead(context.defaults, context.printerData, kMarginItems[i], &type, &standard)) {
      return false;
    }
    defaults[i] = static_cast<LONG>(standard);
  }
  HTREEITEM heading = fav_TreeInsert(tree, parent, fav_TreeLoadText(context.resource, kPaperMarginsHeading));
  if (heading == nullptr) return false;
  HKEY key = nullptr;
  // With no stored margins the key is not opened at all. It stays null in that case and after a
  // failed open, which makes PaperMargins fall back to the defaults and skips the close at the
  // end.
  if (GetCurrentUserUserSelPpMgnNum(context.printer, context.ddd, context.index) == 0 ||
      !OpenCurrentUserUserSelPpMgn(context.printer, context.ddd, &key, context.index)) {
    key = nullptr;
  }
  bool any = false;
  // Every paper in the list gets a line, including those without stored margins.
  for (LONG p = 0; p < cdmGetSelectItemNum(papers.get()); ++p) {
    LPCWSTR paperName = cdmGetSelectItemName(papers.get(), p);
    HTREEITEM line = fav_TreeInsert(tree, heading, paperName == nullptr ? u"" : paperName);
    if (line == nullptr) continue;
    // The orientation is the favourite's own, so only the margins stored for that orientation are
    // shown.
    const std::array<LONG, 4> margins = PaperMargins(context, key, cdmGetSelectItemDevData(papers.get(), p),
                                                     static_cast<int>(orientation), defaults);
    const bool paperDiffers = l_subDispPaperMarginValue(tree, context, line, names, margins, defaults);
    // The paper's margin lines already exist here, which expanding needs. Papers with default
    // margins stay closed.
    if (paperDiffers) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(line));
    any = any || paperDiffers;
  }
  // No path returns between opening the key and this line; a new early return above would have to
  // close the key as well.
  if (key != nullptr) RegCloseKey(key);
  if (any) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(heading));
  return any;
}
