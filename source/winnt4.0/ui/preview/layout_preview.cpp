/*
 * Turns a settings record into a list of picture rows, then loads those rows' bitmaps into a
 * layer. bmp_CollectLayoutRows picks the normal, poster or booklet steps by layout kind and then
 * adds the icons. Each step builds an Index from the settings and gives it to a Collector, which
 * looks up the table cell and appends its row. A value that a digit or table does not cover marks
 * the Collector as failed, and the whole list is then dropped. The order of the steps is the order
 * in which bmp_MakeLayerFromRows adds the bitmaps.
 */
#include "layout_preview.h"

#include "bmp_load.h"

#include <span>

namespace kvt::preview {
namespace {

using kvt::ui::UiLayerRow;
using Table = std::span<const UiLayerRow>;
// The fullest picture just fits: Normal adds at most 9 rows (paper, page, colour, 32-up, three for
// the back, staple, punch) and Icons at most 6.
constexpr std::size_t kMaxRows = 15;

// A mixed-radix index built from the most significant digit; a value a digit does not cover spoils it.
class Index {
 public:
  // Digits 1 of 2, 2 of 4 and 0 of 2 give 1, then 1*4+2 = 6, then 6*2+0 = 12. The range check is
  // needed because a digit that is too large could land on another valid cell: 0 then 2 in base 2
  // gives 2, the same as 1 then 0. The order and bases of the digits must match the table's
  // layout.
  void Add(int base, int digit) {
    if (digit < 0 || digit >= base) ok_ = false;
    value_ = value_ * base + digit;
  }
  void Fail() { ok_ = false; }
  bool Ok() const { return ok_; }
  int Value() const { return value_; }

 private:
  int value_ = 0;
  bool ok_ = true;
};

// One step's outcome: no row, a row, or a value outside the table (status 1).
class Collector {
 public:
  explicit Collector(std::vector<UiLayerRow>& rows) : rows_(rows) {}
  void Add(Table table, const Index& index) {
    if (!index.Ok() || index.Value() < 0 || static_cast<std::size_t>(index.Value()) >= table.size()) {
      failed_ = true;
      return;
    }
    const UiLayerRow& row = table[static_cast<std::size_t>(index.Value())];
    // A cell with bitmap ID 0 means there is nothing to draw for this combination, which is not a
    // failure.
    if (row.bitmapId != 0 && rows_.size() < kMaxRows) rows_.push_back(row);
  }
  void Fail() { failed_ = true; }
  bool Failed() const { return failed_; }

 private:
  std::vector<UiLayerRow>& rows_;
  bool failed_ = false;
};

void Orient(const LayoutPreviewOption& o, Index& i) { i.Add(2, o.orientation == 1 ? 0 : o.orientation == 2 ? 1 : -1); }
void PaperOrient(const LayoutPreviewOption& o, Index& i) {
  i.Add(2, o.sheetOrientation == 1 ? 0 : o.sheetOrientation == 2 ? 1 : -1);
}
// The digit is 1 when the pages on the sheet have their own orientation and it differs from the
// document's; 0 means they follow the document.
void NupOrient(const LayoutPreviewOption& o, Index& i) {
  switch (o.nupOrientation) {
    case 0: i.Add(2, 0); break;
    case 1: i.Add(2, o.orientation == 2 ? 1 : 0); break;
    case 2: i.Add(2, o.orientation == 1 ? 1 : 0); break;
    default: i.Fail();
  }
}
// A single page has no order and adds no digit, so the index stays shorter for the 1-up table. Two
// pages use orders 1 and 2 in base 2, the other counts orders 3 to 6 in base 4.
void NupType(const LayoutPreviewOption& o, Index& i) {
  if (o.nup == 1) return;
  if (o.nup == 2) {
    i.Add(2, o.nupOrder == 1 ? 0 : o.nupOrder == 2 ? 1 : -1);
    return;
  }
  i.Add(4, o.nupOrder >= 3 && o.nupOrder <= 6 ? o.nupOrder - 3 : -1);
}
// Rotations 0 and 3 give a fixed digit, while 1 and 2 depend on the orientation of the pages
// drawn. For several pages that is nupOrientation, with 0 falling back to the document's: rotation
// 1, nupOrientation 0 and orientation 2 give 1.
void Rotate(const LayoutPreviewOption& o, Index& i) {
  const bool single = o.nup == 1;
  switch (o.rotation) {
    case 0: i.Add(2, 0); break;
    case 3: i.Add(2, 1); break;
    case 1:
      i.Add(2, single ? o.orientation == 2 : (o.nupOrientation == 2 || (o.nupOrientation == 0 && o.orientation == 2)));
      break;
    case 2:
      i.Add(2, single ? o.orientation == 1 : (o.nupOrientation == 1 || (o.nupOrientation == 0 && o.orientation == 1)));
      break;
    default: i.Fail();
  }
}
// Tells whether a staple or punch lies on the edge that matters for the back side. Duplex and
// sheet orientation together choose which of two sets of positions is tested; staple 6 belongs to
// both.
void StaplePunchPos(const LayoutPreviewOption& o, Index& i) {
  const bool first = (o.duplex == 2 && o.sheetOrientation == 1) || (o.duplex == 3 && o.sheetOrientation == 2);
  const bool second = (o.duplex == 2 && o.sheetOrientation == 2) || (o.duplex == 3 && o.sheetOrientation == 1);
  if (first) {
    i.Add(2, o.punch == 3 || (o.staple >= 4 && o.staple <= 6));
  } else if (second) {
    i.Add(2, o.punch == 4 || (o.staple >= 6 && o.staple <= 8));
  } else {
    i.Fail();
  }
}
void BookletDirection(const LayoutPreviewOption& o, Index& i) { i.Add(2, o.bookletDirection); }
void PosterDivision(const LayoutPreviewOption& o, Index& i) {
  i.Add(3, o.posterDivision == 0x202 ? 0 : o.posterDivision == 0x303 ? 1 : o.posterDivision == 0x404 ? 2 : -1);
}

// N-up 2, 4, 8, 16, 32 as 0 to 4; -1 for others.
int NupDigit(std::int16_t nup) {
  switch (nup) {
    case 2: return 0;
    case 4: return 1;
    case 8: return 2;
    case 16: return 3;
    case 32: return 4;
    default: return -1;
  }
}

// Each page count has its own table or leading digit. For 8 pages, orientation 2, order 5,
// nupOrientation 0 and rotation 0, the digits 1, 1, 2, 0, 0 give 1, 3, 14, 28, 56.
void PageImages(const LayoutPreviewOption& o, Collector& c) {
  Index i;
  Table table;
  if (o.nup == 1) {
    table = kvt::ui::PageImage1up;
  } else if (o.nup == 2) {
    table = kvt::ui::PageImage2up;
  } else if (o.nup == 4 || o.nup == 8 || o.nup == 16) {
    i.Add(3, o.nup == 4 ? 0 : o.nup == 8 ? 1 : 2);
    table = kvt::ui::PageImageNup;
  } else if (o.nup == 32) {
    Orient(o, i);
    NupOrient(o, i);
    Rotate(o, i);
    // The 32-up picture here does not depend on the page order; ManyUp adds the row that does.
    c.Add(kvt::ui::PageImageManyup, i);
    return;
  } else {
    c.Fail();
    return;
  }
  Orient(o, i);
  NupType(o, i);
  if (o.nup != 1) NupOrient(o, i);
  Rotate(o, i);
  c.Add(table, i);
}

void PageColor(const LayoutPreviewOption& o, Collector& c) {
  if (o.colorMode == 1) return;
  Index i;
  if (o.nup != 1) i.Add(5, NupDigit(o.nup));
  Orient(o, i);
  if (o.nup != 1) NupOrient(o, i);
  Rotate(o, i);
  c.Add(o.nup == 1 ? Table(kvt::ui::PageColor1up) : Table(kvt::ui::PageColorNup), i);
}

void ManyUp(const LayoutPreviewOption& o, Collector& c) {
  if (o.nup != 32) return;
  Index i;
  Orient(o, i);
  NupType(o, i);
  NupOrient(o, i);
  Rotate(o, i);
  c.Add(kvt::ui::PageImage32up, i);
}

// The page picture and the colour picture of the back share this index, so their tables must have
// the same layout. One page leaves out the page count and nupOrientation digits.
Index BackIndex(const LayoutPreviewOption& o) {
  Index i;
  i.Add(2, o.duplex == 2 ? 0 : 1);
  if (o.nup != 1) i.Add(5, NupDigit(o.nup));
  Orient(o, i);
  StaplePunchPos(o, i);
  if (o.nup != 1) NupOrient(o, i);
  Rotate(o, i);
  return i;
}

// Duplex 1 adds nothing. Values other than 2 and 3 are turned away here, because BackIndex would
// take any of them for 3.
void BackSide(const LayoutPreviewOption& o, Collector& c) {
  if (o.duplex == 1) return;
  if (o.duplex != 2 && o.duplex != 3) {
    c.Fail();
    return;
  }
  const Index back = BackIndex(o);
  const bool single = o.nup == 1;
  c.Add(single ? Table(kvt::ui::PageImageBack1up) : Table(kvt::ui::PageImageBackNup), back);
  if (o.colorMode != 1) c.Add(single ? Table(kvt::ui::ColorBack1up) : Table(kvt::ui::ColorBackNup), back);
  Index ground;
  ground.Add(2, o.duplex == 2 ? 0 : 1);
  PaperOrient(o, ground);
  StaplePunchPos(o, ground);
  c.Add(kvt::ui::BackGround, ground);
}

void StapleStep(const LayoutPreviewOption& o, Collector& c) {
  if (o.staple == 0) return;
  Index i;
  int digit = -1;
  // Staples 9 and 10 share the pictures of 2 and 1, and Icons marks them with an extra icon.
  // Staple 11 with sheet orientation 2 gives 8*2+1 = 17, the highest index.
  if (o.staple == 1 || o.staple == 10) digit = 0;
  else if (o.staple == 2 || o.staple == 9) digit = 1;
  else if (o.staple >= 3 && o.staple <= 8) digit = o.staple - 1;
  else if (o.staple == 11) digit = 8;
  i.Add(9, digit);
  PaperOrient(o, i);
  c.Add(kvt::ui::Staple, i);
}

void PunchStep(const LayoutPreviewOption& o, Collector& c) {
  if (o.punch == 0) return;
  Index i;
  // Punch 5 shares the picture of 1 and also gets the extra icon. Punch 3 with punchHoles 1 and
  // sheet orientation 2 gives 2, then 7, then 15.
  i.Add(4, o.punch == 1 || o.punch == 5 ? 0 : o.punch >= 2 && o.punch <= 4 ? o.punch - 1 : -1);
  i.Add(3, o.punchHoles);
  PaperOrient(o, i);
  c.Add(kvt::ui::Punch, i);
}

void Normal(const LayoutPreviewOption& o, Collector& c) {
  Index paper;
  PaperOrient(o, paper);
  c.Add(kvt::ui::PaperImage, paper);
  PageImages(o, c);
  PageColor(o, c);
  ManyUp(o, c);
  BackSide(o, c);
  StapleStep(o, c);
  PunchStep(o, c);
}

Index OrientDirection(const LayoutPreviewOption& o, bool rotation) {
  Index i;
  Orient(o, i);
  BookletDirection(o, i);
  if (rotation) Rotate(o, i);
  return i;
}

// Only the reversed page and its colour depend on the rotation; the other booklet pictures use a
// four-cell index of orientation and direction.
void Booklet(const LayoutPreviewOption& o, Collector& c) {
  if (o.bookletPartition != 0) c.Add(kvt::ui::BookPartPage, OrientDirection(o, false));
  if (o.bookletPartition != 0 && o.bookletStaple != 0) c.Add(kvt::ui::BookPartStaple, OrientDirection(o, false));
  c.Add(kvt::ui::BookPage, OrientDirection(o, false));
  c.Add(kvt::ui::BookPageRev, OrientDirection(o, true));
  if (o.colorMode != 1) c.Add(kvt::ui::BookPageColor, OrientDirection(o, true));
  if (o.bookletStaple != 0) c.Add(kvt::ui::BookStaple, OrientDirection(o, false));
}

// In a colour mode other than 1, orientation 1, division 0x303 and rotation 3 give 1, 2, 7, 15.
// Cut lines look the same in every colour mode and rotation, so their index omits both.
void Poster(const LayoutPreviewOption& o, Collector& c) {
  Index pages;
  pages.Add(2, o.colorMode == 1 ? 0 : 1);
  Orient(o, pages);
  PosterDivision(o, pages);
  Rotate(o, pages);
  c.Add(kvt::ui::PosterPage, pages);
  if (o.posterCutLines != 0) {
    Index lines;
    Orient(o, lines);
    PosterDivision(o, lines);
    c.Add(kvt::ui::PosterLine, lines);
  }
}

// Item 0x1CA as a base-2 digit: 1 gives 1, 0 and 2 give 0.
void Item1CA(const LayoutPreviewOption& o, Index& i) {
  i.Add(2, o.item1CA == 1 ? 1 : o.item1CA == 0 || o.item1CA == 2 ? 0 : -1);
}

void Icons(const LayoutPreviewOption& o, const LayoutModel& model, Collector& c) {
  Index direction;
  Orient(o, direction);
  direction.Add(4, o.rotation);
  c.Add(kvt::ui::Icon1, direction);
  // For a fax device the collation and added-paper settings are not looked at, so an odd value in
  // them cannot spoil the picture.
  if (!model.faxDevice) {
    Index collation;
    collation.Add(2, o.collated != 0 ? 1 : 0);
    c.Add(kvt::ui::Icon2, collation);
    Index added;
    // The digit is 0 without item 0x521, 2 when item 0x1B9 is 1, and 1 otherwise. The digits that
    // follow are checked even when this one is 0.
    added.Add(3, o.item521 == 0 ? 0 : o.item1B9 == 1 ? 2 : 1);
    if (model.extendedAddedPaper) {
      added.Add(2, o.item196);
      added.Add(2, o.item195);
      added.Add(3, o.item194 == 0 ? 0 : o.item194 == 1 ? (o.item53C != 0 ? 1 : 2) : -1);
      Item1CA(o, added);
      c.Add(kvt::ui::Icon3_2, added);
    } else {
      added.Add(3, o.bannerSheet);
      Item1CA(o, added);
      c.Add(kvt::ui::Icon3, added);
    }
  }
  Index merged;
  // Three yes-or-no digits form one number: header or footer plus overlay without a stamp gives
  // 4+0+1 = 5.
  merged.Add(2, o.headerFooter != 0 ? 1 : 0);
  merged.Add(2, StampNamed(o) ? 1 : 0);
  merged.Add(2, o.formOverlay == 1 ? 1 : 0);
  c.Add(kvt::ui::Icon4, merged);
  if (o.item532 != 0 || o.staple == 9 || o.staple == 10 || o.punch == 5) {
    Index mixed;
    Orient(o, mixed);
    c.Add(kvt::ui::Icon5, mixed);
  }
  if (!model.faxDevice && o.folding != 0) {
    Index folding;
    folding.Add(4, o.folding >= 1 && o.folding <= 4 ? o.folding - 1 : -1);
    // Folding 1 takes its side from foldingSide1 and the others from foldingSide2. Folding 3 with
    // side 1 gives 2*2+1 = 5.
    folding.Add(2, o.folding == 1 ? o.foldingSide1 : o.foldingSide2);
    c.Add(kvt::ui::Icon6, folding);
  }
}

}  // namespace

BmpResult bmp_CollectLayoutRows(const LayoutPreviewOption& option, const LayoutModel& model,
                                std::vector<UiLayerRow>& rows) {
  rows.clear();
  Collector collector(rows);
  BmpResult status = BmpResult::kDone;
  switch (option.layoutKind) {
    case 0: Normal(option, collector); break;
    case 1: Poster(option, collector); break;
    case 2: Booklet(option, collector); break;
    default: status = BmpResult::kSettingUnread;
  }
  // The icons are collected even for an unknown layout kind, and a value they cannot place then
  // replaces that status with kBadArgument.
  Icons(option, model, collector);
  if (collector.Failed()) status = BmpResult::kBadArgument;
  if (status != BmpResult::kDone) rows.clear();
  return status;
}

BmpResult bmp_MakeLayerFromRows(HMODULE module1, HMODULE module2, HWND window, const std::vector<UiLayerRow>& rows,
                                UiPalette& palette, UiLayer& layer) {
  // Both modules are required, even when the rows would use just one of them.
  if (module1 == nullptr || module2 == nullptr) return BmpResult::kBadArgument;
  BmpResult status = BmpResult::kDone;
  for (const UiLayerRow& row : rows) {
    if (row.bitmapId == 0) continue;
    HBITMAP bitmap = nullptr;
    const BmpResult loaded = bmp_LoadBitmap(row.module == 1 ? module1 : module2, window,
                                            static_cast<WORD>(row.bitmapId), palette, &bitmap);
    if (loaded != BmpResult::kDone) {
      status = BmpResult::kResourceMissing;
      continue;
    }
    layer.Add(bitmap, row.x, row.y);
  }
  return status;
}

}  // namespace kvt::preview
