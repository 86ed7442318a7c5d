/*
 * Turns the PDEV's forms into paper records and limits the language version to the supported
 * range. Both paper functions first bring a form's sizes to portrait, then build a common record
 * with the imageable area centred. GetInputPaper adds computed or application margins, while
 * GetOutputPaper adds the model's answer on two-sided printing. Nothing is written to the PDEV;
 * the caller stores the returned records.
 */
#include "winnt4.0/render/doc/paper_records.h"

#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kItemLanguageVersion = 0x200D;
constexpr DWORD kPaperRecordsItemOutputPaper = 0x0106;
constexpr BYTE kDuplexNever = 0;
constexpr BYTE kDuplexWithinSize = 2;

struct PaperSize {
  LONG width, length, imageableWidth, imageableLength;
};

// The form's sizes as the paper lies in the device, portrait.
PaperSize PortraitSizes(const FormMetrics& form) {
  // The imageable size is the distance between opposite edges; where the area lies on the form is
  // dropped, since the record centres it.
  PaperSize s{PSRealToDeciMM(form.paperWidth), PSRealToDeciMM(form.paperLength),
              PSRealToDeciMM(form.imageableRight - form.imageableLeft),
              PSRealToDeciMM(form.imageableBottom - form.imageableTop)};
  // A landscape form has its sides exchanged: 2970 by 2100 becomes 2100 by 2970, and the imageable
  // sides change with them.
  if (form.landscape) s = PaperSize{s.length, s.width, s.imageableLength, s.imageableWidth};
  return s;
}

stream::KvtPaperRecord PaperRecordsRecord(WORD paper, PaperSize s, bool fullBleed) {
  // Done before the offsets are computed, so that with full bleed they come out as 0.
  if (fullBleed) {
    s.imageableWidth = s.width;
    s.imageableLength = s.length;
  }
  stream::KvtPaperRecord r{};
  r.paper = paper;
  r.width = static_cast<WORD>(s.width);
  r.length = static_cast<WORD>(s.length);
  r.imageableWidth = static_cast<WORD>(s.imageableWidth);
  r.imageableLength = static_cast<WORD>(s.imageableLength);
  // Adding 1 rounds an odd remainder up: a width of 2100 with 2015 imageable leaves 85, and the
  // offset is 43.
  r.xOffset = static_cast<WORD>((s.width - s.imageableWidth + 1) / 2);
  r.yOffset = static_cast<WORD>((s.length - s.imageableLength + 1) / 2);
  return r;
}

}  // namespace

// The effective version: a form registration speaks the registration's language, 1.8.2.
DWORD GetPdlVersion(const Pdev* pdev) {
  const DWORD version = PdevEffective(pdev, kItemLanguageVersion);
  // Out-of-range versions are clamped, not refused: 0x1020008 becomes 0x1020007.
  if (version > kLanguageVersionTop) return kLanguageVersionTop;
  if (version < kLanguageVersionMin) return kLanguageVersionMin;
  return version;
}

stream::KvtPaperRecord GetInputPaper(const Pdev* pdev, bool fullBleed, bool applicationMargin) {
  const stream::LayoutInfo& layout = pdev->layoutInfo;
  // Without a margin paper of its own the record names the devmode's paper, which the spooler side reads.
  const WORD paper = layout.applicationMarginPaper != 0 ? layout.applicationMarginPaper
                                                        : static_cast<WORD>(PublicDevmode(pdev)->dmPaperSize);
  stream::KvtPaperRecord r = PaperRecordsRecord(paper, PortraitSizes(pdev->currentForm), fullBleed);
  r.leftMargin = r.xOffset;
  // The right margin takes what remains, so margins and imageable width add up to the paper width
  // exactly: 2100 - 2015 - 43 gives 42 beside a left margin of 43.
  r.rightMargin = static_cast<WORD>(r.width - r.imageableWidth - r.xOffset);
  r.topMargin = r.yOffset;
  r.bottomMargin = static_cast<WORD>(r.length - r.yOffset - r.imageableLength);
  const WORD* m = layout.applicationMargins;  // left, right, top, bottom
  // Both axes must leave some paper between the margins, or all four computed margins stay;
  // margins that add up to the full width are refused. The sums are formed as int, so two large
  // WORD values cannot wrap round and seem to fit.
  if (applicationMargin && m[0] + m[1] < r.width && m[2] + m[3] < r.length) {
    r.leftMargin = m[0];
    r.rightMargin = m[1];
    r.topMargin = m[2];
    r.bottomMargin = m[3];
  }
  r.twoSided = 1;
  return r;
}

stream::KvtPaperRecord GetOutputPaper(const Pdev* pdev, bool fullBleed) {
  const FormMetrics& form = pdev->outputForm;
  stream::KvtPaperRecord r =
      PaperRecordsRecord(static_cast<WORD>(PdevItem(pdev, kPaperRecordsItemOutputPaper)), PortraitSizes(form), fullBleed);
  // Opposite margins are equal here, so with an odd remainder they can exceed it by one: 43 and 43
  // for 85.
  r.leftMargin = r.rightMargin = r.xOffset;
  r.topMargin = r.bottomMargin = r.yOffset;
  const DddPaperData* paper = form.dddPaper;
  // Without a model record for the paper nothing says it can be turned, so it counts as one-sided.
  if (paper == nullptr) {
    r.twoSided = 0;
  } else if (paper->duplex == kDuplexNever) {
    r.twoSided = 0;
  } else if (paper->duplex == kDuplexWithinSize) {
    // The limits are inclusive and are compared with the portrait sizes, so the form must have
    // been turned before this test.
    const bool within = r.width >= paper->paperLower.x && r.width <= paper->paperUpper.x &&
                        r.length >= paper->paperLower.y && r.length <= paper->paperUpper.y;
    r.twoSided = within ? 1 : 0;
  } else {
    r.twoSided = 1;
  }
  return r;
}

bool InputHasPaperCommand(const Pdev* pdev) {
  constexpr WORD kNoPaperCommand = 0xFFFF;
  const DddPaperData* paper = pdev->currentForm.dddPaper;
  // 0xFFFF marks a paper without a command, the same value GetPaperArgument tests; a form with no
  // model paper also gives false. SeedJobRecords stores the opposite as noPaperCommand.
  return paper != nullptr && paper->portraitArgument != kNoPaperCommand;
}

}  // namespace kvt::render
