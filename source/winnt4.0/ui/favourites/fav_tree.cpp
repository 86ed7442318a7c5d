/*
 * Fills a tree control with the settings of one favourite, driven by static tables of headings,
 * groups and setting lines. uiDispFavoriteTree empties the control and hands the root table to
 * l_subDispUserSel, which makes one text per row, inserts it and calls itself for the row's
 * sub-list. SubListOf picks that sub-list, for some rows by a setting's value or by the context
 * instead of the table. Setting lines and the paper margin branch are made in fav_tree_lines.cpp.
 * Differences from the defaults travel back up through the changed flag, so that the branches
 * above one are expanded.
 */
#include "favourites/fav_tree.h"

#include "favourites/fav_tree_lines.h"

#include "core/devmode/ddm_access.h"
#include "core/handle/select_item_info.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/treeview_scroll.h"
#include "platform/user/dialog.h"

#include <algorithm>
#include <vector>
#include <iterator>
#include <string>

namespace {

// The loop over a list tests only stringId for this value, so no real row may use -3 as its
// string.
constexpr LONG kFavTreeEnd = -3;
// Headings the code treats specially: the stamp heading depends on a setting, the paper margins
// draw their own branch, and the graphics heading has two possible sub-lists.
constexpr LONG kHeadingStamp = 5121, kHeadingPaperMargins = 5133, kHeadingGraphics = 5104;
// The first item decides whether the stamp heading appears; the other three have their sub-list
// chosen in SubListOf.
constexpr DDMID kFavTreeStampName = 0x0129, kFavTreeComposeType = 0x0141, kFavTreePrintType = 0x014E, kCoverGroup = 0x900A;
constexpr DDMID kFavTreeInsertPositions = 0x072A;

// The row that stops l_subDispUserSel. A list without it would be read past its end.
#define KVT_END {kFavTreeEnd, 0, nullptr}
// Appends the end row to every list written with it. It is variadic because braces do not shield
// the commas of a row from the preprocessor.
#define KVT_LINES(...) __VA_ARGS__, KVT_END

// --- The description ------------------------------------------------------------------------------
const UserDevmodeTbl UserDevmodeTblMgn[] = {KVT_LINES({0, 0x10B, nullptr}, {0, 0x503, nullptr}, {0, 0x10C, nullptr},
                                                      {0, 0x10D, nullptr})};
// Rows are drawn in table order, so moving a row moves its line in the tree. A list has to be
// defined above the list that points to it.
const UserDevmodeTbl UserDevmodeTblPrp[] = {KVT_LINES({0, 0x17E, nullptr}, {0, 0x1CB, nullptr}, {0, 0x1CC, nullptr},
                                                      {0, 0x1CD, nullptr})};
// The margins heading has no sub-list here because l_subDispPaperMargin adds the heading and
// everything below it.
const UserDevmodeTbl UserDevmodeTblFll[] = {KVT_LINES({0, 0x183, nullptr}, {kHeadingPaperMargins, 0, nullptr})};
const UserDevmodeTbl UserDevmodeTblPra[] = {KVT_LINES({0, 0x17F, nullptr})};
// Item 0x10B is used twice: here it has a sub-list and so only names a branch, while in
// UserDevmodeTblMgn it has none and shows its value.
const UserDevmodeTbl UserDevmodeTblMgnFll[] = {KVT_LINES({0, 0x10B, UserDevmodeTblMgn}, {0, 0x9011, UserDevmodeTblPrp},
                                                         {5110, 0, UserDevmodeTblFll}, {5176, 0, UserDevmodeTblPra})};
// The compose type has no sub-list in the table, which makes it a setting line with a value. The
// lines below it come from SubListOf.
const UserDevmodeTbl UserDevmodeTblPbo[] = {KVT_LINES({0, kFavTreeComposeType, nullptr}, {0, 0x1B5, nullptr},
                                                      {0, 0x126, nullptr}, {0, 0x532, nullptr})};
// The print type in the first row works like the compose type: a line with a value, whose children
// depend on that value.
const UserDevmodeTbl UserDevmodeTblPap[] = {
    KVT_LINES({0, kFavTreePrintType, nullptr}, {0, 0x8, nullptr}, {0, 0x7, nullptr}, {0, 0x106, nullptr}, {0, 0xC, nullptr},
              {0, 0x501, nullptr}, {0, 0x107, nullptr}, {0, 0x10, nullptr}, {0, 0x10E, nullptr}, {0, 0x127, nullptr},
              {0, 0x108, nullptr}, {0, 0x9010, UserDevmodeTblMgnFll}, {0, 0x901B, UserDevmodeTblPbo})};

const UserDevmodeTbl UserDevmodeTblMnl[] = {KVT_LINES({0, 0x184, nullptr}, {0, 0x1B6, nullptr})};
const UserDevmodeTbl UserDevmodeTblAps[] = {KVT_LINES({0, 0x1C5, nullptr})};
// An item may stand in several lists; 0x184 is also in UserDevmodeTblMnl and UserDevmodeTblCov.
// Each place reads the same setting.
const UserDevmodeTbl UserDevmodeTblOhp[] = {KVT_LINES({0, 0x521, nullptr}, {0, 0x1B9, nullptr}, {0, 0x185, nullptr},
                                                      {0, 0x184, nullptr})};
const UserDevmodeTbl UserDevmodeTblMix_Top[] = {KVT_LINES({0, 0x8, nullptr}, {0, 0x7, nullptr})};
const UserDevmodeTbl UserDevmodeTblMix_Mix[] = {KVT_LINES({0, 0x147, nullptr}, {0, 0x148, nullptr})};
const UserDevmodeTbl UserDevmodeTblMix[] = {
    KVT_LINES({5147, 0, UserDevmodeTblMix_Top}, {5148, 0, UserDevmodeTblMix_Mix}, {0, 0x1B5, nullptr},
              {0, 0x156, nullptr}, {0, 0x157, nullptr}, {0, 0x1BD, nullptr}, {0, 0x531, nullptr})};
const UserDevmodeTbl UserDevmodeTblCov[] = {KVT_LINES({0, 0x14C, nullptr}, {0, 0x14D, nullptr}, {0, 0x184, nullptr})};
const UserDevmodeTbl UserDevmodeTblCvi_Manual[] = {KVT_LINES({0, 0x19A, nullptr}, {0, 0x19E, nullptr},
                                                             {0, 0x19C, nullptr})};
const UserDevmodeTbl UserDevmodeTblCvi_IntPos[] = {KVT_LINES({0, 0x19B, nullptr}, {0, 0x1BF, nullptr},
                                                             {0, 0x19D, nullptr})};
const UserDevmodeTbl UserDevmodeTblCvi[] = {
    KVT_LINES({0, 0x194, nullptr}, {0, 0x197, nullptr}, {0, 0x195, nullptr}, {0, 0x198, nullptr}, {0, 0x196, nullptr},
              {0, 0x199, nullptr}, {0, kFavTreeInsertPositions, nullptr}, {5136, 0, UserDevmodeTblCvi_Manual},
              {5137, 0, UserDevmodeTblCvi_IntPos})};
const UserDevmodeTbl UserDevmodeTblCid_IntPos[] = {KVT_LINES({0, 0x1BF, nullptr})};
const UserDevmodeTbl UserDevmodeTblCid[] = {
    KVT_LINES({0, 0x194, nullptr}, {0, 0x53C, nullptr}, {0, 0x197, nullptr}, {0, 0x195, nullptr}, {0, 0x198, nullptr},
              {0, 0x196, nullptr}, {0, 0x199, nullptr}, {0, kFavTreeInsertPositions, nullptr},
              {9260, 0, UserDevmodeTblCid_IntPos})};
const UserDevmodeTbl UserDevmodeTblOut[] = {
    KVT_LINES({0, 0x109, nullptr}, {0, 0x9022, UserDevmodeTblMnl}, {0, 0x9023, UserDevmodeTblAps},
              {0, kCoverGroup, UserDevmodeTblCov}, {0, 0x9012, UserDevmodeTblOhp}, {0, 0x1BC, nullptr},
              {0, 0x14B, nullptr}, {0, 0x12, nullptr}, {0, 0x140, nullptr}, {0, 0x155, nullptr}, {0, 0x1BD, nullptr},
              {0, 0x1C0, nullptr}, {0, 0x1C1, nullptr}, {0, 0x1C2, nullptr}, {0, 0x9004, UserDevmodeTblMix})};

const UserDevmodeTbl UserDevmodeTblClrAll[] = {KVT_LINES({0, 0x112, nullptr}, {0, 0x116, nullptr}, {0, 0x11A, nullptr})};
const UserDevmodeTbl UserDevmodeTblClrText[] = {KVT_LINES({0, 0x113, nullptr}, {0, 0x117, nullptr},
                                                          {0, 0x11B, nullptr})};
const UserDevmodeTbl UserDevmodeTblClrGraph[] = {KVT_LINES({0, 0x114, nullptr}, {0, 0x118, nullptr},
                                                           {0, 0x11C, nullptr})};
const UserDevmodeTbl UserDevmodeTblClrImage[] = {KVT_LINES({0, 0x115, nullptr}, {0, 0x119, nullptr},
                                                           {0, 0x11D, nullptr})};
const UserDevmodeTbl UserDevmodeTblClr[] = {
    KVT_LINES({0, 0x522, nullptr}, {5130, 0, UserDevmodeTblClrAll}, {5127, 0, UserDevmodeTblClrText},
              {5128, 0, UserDevmodeTblClrGraph}, {5129, 0, UserDevmodeTblClrImage})};
const UserDevmodeTbl UserDevmodeTblClbBlack[] = {KVT_LINES({0, 0x191, nullptr}, {0, 0x192, nullptr},
                                                           {0, 0x193, nullptr})};
const UserDevmodeTbl UserDevmodeTblClbCyan[] = {KVT_LINES({0, 0x188, nullptr}, {0, 0x189, nullptr},
                                                          {0, 0x18A, nullptr})};
const UserDevmodeTbl UserDevmodeTblClbMagenta[] = {KVT_LINES({0, 0x18B, nullptr}, {0, 0x18C, nullptr},
                                                             {0, 0x18D, nullptr})};
const UserDevmodeTbl UserDevmodeTblClbYellow[] = {KVT_LINES({0, 0x18E, nullptr}, {0, 0x18F, nullptr},
                                                            {0, 0x190, nullptr})};
const UserDevmodeTbl UserDevmodeTblClb[] = {
    KVT_LINES({0, 0x523, nullptr}, {5123, 0, UserDevmodeTblClbBlack}, {5124, 0, UserDevmodeTblClbCyan},
              {5125, 0, UserDevmodeTblClbMagenta}, {5126, 0, UserDevmodeTblClbYellow})};
const UserDevmodeTbl UserDevmodeTblPro[] = {KVT_LINES({0, 0x11E, nullptr}, {0, 0x11F, nullptr}, {0, 0x120, nullptr},
                                                      {0, 0x728, nullptr}, {0, 0x729, nullptr})};
const UserDevmodeTbl UserDevmodeTblGrpClr[] = {
    KVT_LINES({0, 0x10E, nullptr}, {0, 0x509, nullptr}, {0, 0x10F, nullptr}, {0, 0x125, nullptr}, {0, 0x186, nullptr},
              {0, 0x17, nullptr}, {0, 0x123, nullptr}, {5117, 0, UserDevmodeTblClr}, {5118, 0, UserDevmodeTblClb},
              {5119, 0, UserDevmodeTblPro})};
// The monochrome list puts the All, Text, Graphics and Image lists directly under the graphics
// heading, where the colour list has them one level deeper under 5117. It has no rows for the
// colour balance or the profiles.
const UserDevmodeTbl UserDevmodeTblGrpMono[] = {
    KVT_LINES({0, 0x10F, nullptr}, {0, 0x522, nullptr}, {5130, 0, UserDevmodeTblClrAll},
              {5127, 0, UserDevmodeTblClrText}, {5128, 0, UserDevmodeTblClrGraph}, {5129, 0, UserDevmodeTblClrImage})};

const UserDevmodeTbl UserDevmodeTblEspColor[] = {KVT_LINES({0, 0x12D, nullptr})};
// The row {5131, 0x131} has both a string and an item: it is a setting line named by the string,
// not a heading. A text value in such a row is shown as it is, without a lookup among the item's
// choices.
const UserDevmodeTbl UserDevmodeTblEsp[] = {
    KVT_LINES({0, 0x129, nullptr}, {0, 0x12B, nullptr}, {5131, 0x131, nullptr}, {0, 0x132, nullptr},
              {0, 0x133, nullptr}, {0, 0x134, nullptr}, {0, 0x12C, nullptr}, {5132, 0, UserDevmodeTblEspColor},
              {0, 0x507, nullptr}, {0, 0x12E, nullptr}, {0, 0x12F, nullptr}, {0, 0x508, nullptr}, {0, 0x137, nullptr})};
const UserDevmodeTbl UserDevmodeTblHdr[] = {
    KVT_LINES({0, 0x510, nullptr}, {0, 0x511, nullptr}, {0, 0x512, nullptr}, {0, 0x513, nullptr}, {0, 0x514, nullptr},
              {0, 0x515, nullptr}, {0, 0x15F, nullptr}, {0, 0x160, nullptr}, {0, 0x161, nullptr}, {0, 0x162, nullptr},
              {0, 0x163, nullptr}, {0, 0x164, nullptr}, {5131, 0x166, nullptr}, {0, 0x167, nullptr},
              {0, 0x168, nullptr}, {0, 0x169, nullptr}, {0, 0x175, nullptr})};
const UserDevmodeTbl UserDevmodeTblStp[] = {
    KVT_LINES({kHeadingStamp, 0, UserDevmodeTblEsp}, {0, 0x506, nullptr}, {0, 0x150, nullptr}, {0, 0x725, nullptr},
              {0, 0x152, nullptr}, {0, 0x153, nullptr}, {0, 0x154, nullptr}, {5122, 0, UserDevmodeTblHdr})};

// A list may name items the current model lacks: a setting that cannot be read makes no line, and
// a heading left without lines is removed again.
const UserDevmodeTbl UserDevmodeTblDtlOther[] = {
    KVT_LINES({0, 0x1C9, nullptr}, {0, 0x534, nullptr}, {0, 0x52C, nullptr}, {0, 0xB, nullptr}, {0, 0x535, nullptr},
              {0, 0x1B8, nullptr}, {0, 0x529, nullptr}, {0, 0x533, nullptr}, {0, 0x53D, nullptr}, {0, 0x73E, nullptr},
              {0, 0x526, nullptr}, {0, 0x51B, nullptr}, {0, 0x51E, nullptr}, {0, 0x524, nullptr}, {0, 0x1C6, nullptr},
              {0, 0x1C7, nullptr}, {0, 0x50D, nullptr}, {0, 0x50E, nullptr}, {0, 0x516, nullptr}, {0, 0x14A, nullptr},
              {0, 0x527, nullptr}, {0, 0x1BB, nullptr}, {0, 0x159, nullptr}, {0, 0x52D, nullptr}, {0, 0x182, nullptr},
              {0, 0x53E, nullptr}, {0, 0x1D0, nullptr}, {0, 0x53F, nullptr}, {0, 0x745, nullptr}, {0, 0x540, nullptr},
              {0, 0x541, nullptr})};
const UserDevmodeTbl UserDevmodeTblFnt[] = {KVT_LINES({0, 0x124, nullptr}, {0, 0x537, nullptr}, {0, 0x180, nullptr},
                                                      {0, 0x181, nullptr})};
const UserDevmodeTbl UserDevmodeTblDtl[] = {
    KVT_LINES({0, 0x536, nullptr}, {0, 0x528, nullptr}, {0, 0x1CA, nullptr}, {0, 0x141A, nullptr},
              {0, 0x141B, nullptr}, {0, 0x1C8, nullptr}, {5177, 0, UserDevmodeTblDtlOther},
              {5106, 0, UserDevmodeTblFnt})};

// Chosen by value or kind.
const UserDevmodeTbl UserDevmodeTblPst[] = {KVT_LINES({0, 0x128, nullptr}, {0, 0x505, nullptr})};
// The sub-list for compose type 2; UserDevmodeTblPst is the one for compose type 1.
const UserDevmodeTbl UserDevmodeTblBkl[] = {
    KVT_LINES({0, 0x142, nullptr}, {0, 0x1BE, nullptr}, {0, 0x143, nullptr}, {0, 0x50B, nullptr}, {0, 0x50C, nullptr},
              {0, 0x144, nullptr}, {0, 0x530, nullptr})};
const UserDevmodeTbl UserDevmodeTblSec[] = {KVT_LINES({0, 0x1409, nullptr}, {0, 0x140A, nullptr}, {0, 0x14F, nullptr},
                                                      {0, 0x727, nullptr})};
// The same as UserDevmodeTblSec but without the password item 0x140A.
const UserDevmodeTbl UserDevmodeTblSmp[] = {KVT_LINES({0, 0x1409, nullptr}, {0, 0x14F, nullptr}, {0, 0x727, nullptr})};
const UserDevmodeTbl UserDevmodeTblStw[] = {KVT_LINES({0, 0x1B3, nullptr}, {0, 0x1B4, nullptr}, {0, 0x14F, nullptr},
                                                      {0, 0x727, nullptr})};
const UserDevmodeTbl UserDevmodeTblDly[] = {KVT_LINES({0, 0x1C3, nullptr}, {0, 0x1C4, nullptr}, {0, 0x14F, nullptr},
                                                      {0, 0x727, nullptr})};
#undef KVT_LINES
#undef KVT_END

// A group's DDD name for a line: false for a hidden name ("!" first), else its parts joined
// without their line feeds.
bool l_RemakeDspFncName(std::u16string* name) {
  // The empty test has to come first, since the second test reads the first character.
  if (name->empty() || (*name)[0] == u'!') return false;
  std::erase(*name, u'\n');
  return true;
}

// The group's DDD name with its line feeds removed, or false when hidden.
bool l_MakeFncName(const FavTreeContext& context, DDMID id, std::u16string* text) {
  // The choices may be null; fav_TreeItemName then asks the DDD for the name. They have to outlive
  // that call, which reads the name out of them.
  const CdmSelectInfoPtr choices = fav_TreeChoices(context, id);
  *text = fav_TreeItemName(context, id, choices.get());
  // Group names keep the text after a line feed, so "Paper\nSize" becomes "PaperSize". Setting
  // lines go through l_RemakeDspFncAndItemName, which cuts at the first line feed and would leave
  // "Paper".
  return l_RemakeDspFncName(text);
}

// A heading's text from the resources; the stamp heading only when the favourite names a stamp.
bool l_MakeDspTextFromRes(const FavTreeContext& context, LONG stringId, std::u16string* text) {
  // Without a readable, non-empty stamp name the heading is refused. The caller then skips the row
  // before it looks at the sub-list, so the whole stamp text branch stays away.
  if (stringId == kHeadingStamp) {
    DWORD type = 0;
    ULONG_PTR name = 0;
    if (!fav_TreeRead(context.devmode, context.printerData, kFavTreeStampName, &type, &name) || fav_TreeValueText(type, name).empty()) {
      return false;
    }
  }
  *text = fav_TreeLoadText(context.resource, stringId);
  // A string missing from the resources loads as empty text, and the heading is then left out
  // together with its branch.
  return !text->empty();
}

// Chooses the list drawn below a row; null means no children. Four kinds of row override the
// table: compose type, print type, the cover group and the graphics heading. Any other row uses
// its own sub pointer.
const UserDevmodeTbl* SubListOf(const FavTreeContext& context, const UserDevmodeTbl& row) {
  LONG value = 0;
  DWORD type = 0;
  ULONG_PTR raw = 0;
  // Only these two rows depend on a stored value, so only they read the favourite. If the read
  // fails the line stays without children.
  if (row.id == kFavTreeComposeType || row.id == kFavTreePrintType) {
    if (!fav_TreeRead(context.devmode, context.printerData, row.id, &type, &raw)) return nullptr;
    value = static_cast<LONG>(raw);
  }
  // 1 gives UserDevmodeTblPst, 2 gives UserDevmodeTblBkl, and any other value, such as 0, leaves
  // the line without children.
  if (row.id == kFavTreeComposeType) return value == 1 ? UserDevmodeTblPst : value == 2 ? UserDevmodeTblBkl : nullptr;
  if (row.id == kFavTreePrintType) {
    switch (value) {
      case 1: return UserDevmodeTblSec;
      case 2: return UserDevmodeTblSmp;
      case 3: return UserDevmodeTblStw;
      case 4: return UserDevmodeTblDly;
      // A print type outside 1 to 4 has no further settings to show; its own line still appears.
      default: return nullptr;
    }
  }
  // The context decides here, not the table. The row in UserDevmodeTblOut still needs a non-null
  // sub, because that is what makes l_subDispUserSel treat it as a group and not as a setting.
  if (row.id == kCoverGroup) {
    return context.coverDialogKind == 2 ? UserDevmodeTblCid
           : context.coverDialogKind == 1 ? UserDevmodeTblCvi
                                          : UserDevmodeTblCov;
  }
  // The root table names the colour list for this heading, but that pointer is not followed: the
  // list is picked here from the context's monochrome flag.
  if (row.stringId == kHeadingGraphics && row.id == 0) return context.monochrome ? UserDevmodeTblGrpMono : UserDevmodeTblGrpClr;
  return row.sub;
}

// Asks the control itself, so it counts what was really inserted and not what the table promised.
bool HasChild(HWND tree, HTREEITEM item) {
  return SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)) != 0;
}

// l_subDispUserSel: one level; *changed when a line below differs from its default.
void l_subDispUserSel(HWND tree, const FavTreeContext& context, const UserDevmodeTbl* list, HTREEITEM parent,
                      bool* changed) {
  // The flag behind changed is only ever raised, never cleared, so the caller has to start it at
  // false.
  for (const UserDevmodeTbl* row = list; row->stringId != kFavTreeEnd; ++row) {
    std::u16string text;
    bool differs = false;
    bool made = false;
    // A row with a string and an item is not a heading but a setting line under that string's
    // name.
    const bool heading = row->stringId != 0 && row->id == 0;
    if (heading) {
      // The margin call stands left of the || on purpose: it draws the branch, and with the
      // operands swapped it would be skipped as soon as an earlier line had differed.
      if (row->stringId == kHeadingPaperMargins) {  // the branch builds its own lines
        *changed = l_subDispPaperMargin(tree, context, parent) || *changed;
        continue;
      }
      made = l_MakeDspTextFromRes(context, row->stringId, &text);
    } else if (row->sub != nullptr) {
      made = l_MakeFncName(context, row->id, &text);
    } else {
      std::vector<std::u16string> leading;
      // Only a setting line can set differs by itself; headings and groups get it from the lines
      // below them.
      made = l_MakeFncAndItemName(context, *row, &text, &differs, &leading);
      // The extra lines go in before the row's own line and under the same parent, so the stamp
      // colour reads R, G, B from top to bottom.
      for (const std::u16string& line : leading) fav_TreeInsert(tree, parent, line);
    }
    // A row without text is dropped together with its sub-list, and it does not count as a
    // difference.
    if (!made) continue;
    HTREEITEM item = fav_TreeInsert(tree, parent, text);
    if (item == nullptr) continue;
    // The parent item has to exist before its children can be inserted, so a branch is added first
    // and judged afterwards.
    if (const UserDevmodeTbl* sub = SubListOf(context, *row); sub != nullptr) {
      bool below = false;
      l_subDispUserSel(tree, context, sub, item, &below);
      // A heading or group whose rows all dropped out is removed, so no empty branch remains. A
      // setting line such as the print type has a value of its own to show and stays even without
      // children.
      if ((heading || row->sub != nullptr) && !HasChild(tree, item)) {
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
        continue;
      }
      // Expanding works only once the item has children, so it comes after the recursive call. A
      // line that differs by itself but has no differing line below it is not expanded.
      if (below) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
      // Passes the difference on, so that the parent expands as well and the way down to the line
      // is open. For example, a changed 0x10C opens its 0x10B group, the 0x9010 group and heading
      // 5102.
      differs = differs || below;
    }
    *changed = *changed || differs;
  }
}

}  // namespace

// Declared extern in fav_tree.h, which gives this constant external linkage and puts it outside
// the unnamed namespace. The end row is written out because the list macros are already undefined
// here.
const UserDevmodeTbl UserDevmodeTbl_Root[] = {
    {5102, 0, UserDevmodeTblPap}, {5103, 0, UserDevmodeTblOut}, {kHeadingGraphics, 0, UserDevmodeTblGrpClr},
    {0, 0x901E, UserDevmodeTblStp}, {5120, 0, UserDevmodeTblDtl}, {kFavTreeEnd, 0, nullptr}};

BOOL uiDispFavoriteTree(HWND dialog, LONG treeId, const FavTreeContext& context) {
  HWND tree = GetDlgItem(dialog, treeId);
  // Checked before anything is deleted, so a FALSE return leaves the control's old content in
  // place. The defaults are required because the difference marks are made against them.
  if (tree == nullptr || context.devmode == nullptr || context.defaults == nullptr) return FALSE;
  // Deleting TVI_ROOT removes every item, so the function can be called again for another
  // favourite.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  // At the top level there is no parent to expand, so the result is not used after the call.
  bool changed = false;
  l_subDispUserSel(tree, context, UserDevmodeTbl_Root, TVI_ROOT, &changed);
  // The list opens at its top.
  const LRESULT first = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
  // An empty tree answers 0 and has nothing to scroll to.
  if (first != 0) SendMessageW(tree, TVM_ENSUREVISIBLE, 0, first);
  return TRUE;
}
