// The job, layout and page-control records that kvtrender keeps per PDEV and sends whole in the KVT
// stream (FF D6, FF D5, FF D4); kvtspool reads them back. Little-endian, offsets from the record start,
// gaps zero.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace kvt::stream {

#pragma pack(push, 1)

// Paper of the input or output side of a page; lengths in tenths of a millimetre.
struct KvtPaperRecord {
  WORD paper;
  WORD width;
  WORD length;
  WORD imageableWidth;
  WORD imageableLength;
  WORD xOffset;
  WORD yOffset;
  WORD reserved14;
  WORD reserved16;
  WORD leftMargin;
  WORD rightMargin;
  WORD topMargin;
  WORD bottomMargin;
  WORD reserved26;
  DWORD twoSided;
};
static_assert(sizeof(KvtPaperRecord) == 32);
static_assert(offsetof(KvtPaperRecord, leftMargin) == 18);
static_assert(offsetof(KvtPaperRecord, twoSided) == 28);

constexpr size_t kJobInfoNameChars = 261;
constexpr size_t kJobInfoInsertSheets = 20;

struct JobInfo {
  DWORD languageVersion;
  BYTE reserved4[8];
  DWORD colorMode;
  DWORD colorJudge;
  DWORD fewColor;
  WORD fewColorValue;
  WORD reserved26;
  DWORD fewColorMode;
  WORD duplex;
  WORD nup;
  WORD headerAtDocEnd;
  WORD reserved38;
  DWORD skipBlankPages;
  DWORD reserved44;
  DWORD poster;
  WORD posterColumns;
  WORD posterRows;
  DWORD posterCropMarks;
  DWORD booklet;
  DWORD bookletType;
  WORD bookletThreshold;
  WORD reserved70;
  DWORD bookletPageOrder;
  DWORD bannerSimplex;
  DWORD bookletCoverSheet;
  DWORD stampEverySheet;
  DWORD stampEveryPage;
  DWORD stampFirstPage;
  DWORD stampTransparent;
  DWORD outputFollowsInput;
  DWORD trayPerPage;
  DWORD reserved108;
  DWORD reserved112;
  LONG thinLineMode;
  LONG subpathMode;
  DWORD formRegistration;
  DWORD formOverlay;
  DWORD bannerMode;
  DWORD headerFooter;
  SHORT headerFooterPositions[6];
  DWORD imageRotationPerPage;
  WORD item146;
  WORD item158;
  DWORD fullBleed;
  DWORD applicationMargin;
  WORD copies;
  WORD reserved170;
  DWORD storeAllPages;
  DWORD driverCollate;
  DWORD reversePageOrder;
  DWORD hiddenMarkCopy;
  WORD bannerTray;
  WORD firstTray;
  DWORD orientationNotice;
  BYTE reserved196[4];
  WORD escapeBracket;
  WORD reserved202;
  DWORD formFileOff;
  DWORD jobInfoComment;
  DWORD collate;
  DWORD tonerSave;
  DWORD storedJobType;
  DWORD slipSheets;
  WCHAR documentName[kJobInfoNameChars];
  WCHAR secondName[kJobInfoNameChars];
  DWORD printerHandle;  // 32-bit slot: carries 0, never a host pointer
  DWORD reserved1276;
  DWORD zpkStatus[2];
  DWORD backCover;
  DWORD insertSheets;
  WORD backCoverTray;
  WORD insertTray;
  WORD insertSheetNumbers[kJobInfoInsertSheets];
};
static_assert(sizeof(JobInfo) == 1340);
static_assert(offsetof(JobInfo, colorMode) == 12);
static_assert(offsetof(JobInfo, fewColorMode) == 28);
static_assert(offsetof(JobInfo, duplex) == 32);
static_assert(offsetof(JobInfo, poster) == 48);
static_assert(offsetof(JobInfo, bookletPageOrder) == 72);
static_assert(offsetof(JobInfo, thinLineMode) == 116);
static_assert(offsetof(JobInfo, headerFooterPositions) == 140);
static_assert(offsetof(JobInfo, copies) == 168);
static_assert(offsetof(JobInfo, bannerTray) == 188);
static_assert(offsetof(JobInfo, escapeBracket) == 200);
static_assert(offsetof(JobInfo, slipSheets) == 224);
static_assert(offsetof(JobInfo, documentName) == 228);
static_assert(offsetof(JobInfo, secondName) == 750);
static_assert(offsetof(JobInfo, printerHandle) == 1272);
static_assert(offsetof(JobInfo, zpkStatus) == 1280);
static_assert(offsetof(JobInfo, backCoverTray) == 1296);
static_assert(offsetof(JobInfo, insertSheetNumbers) == 1300);

struct LayoutInfo {
  KvtPaperRecord inputPaper;
  DWORD orientation;
  KvtPaperRecord outputPaper;
  BYTE rotate180Rule;
  BYTE reserved69[3];
  DWORD duplexBinding;
  DWORD bindingSide;
  WORD bindingMarginFront;
  WORD bindingMarginBack;
  DWORD zoom;
  WORD zoomPercent;
  WORD reserved90;
  DWORD shrink;
  WORD currentTray;
  WORD reserved98;
  DWORD nupOrder;
  WORD nup;
  WORD reserved106;
  DWORD nupTurnsPage;
  WORD nupColumns;
  WORD nupRows;
  DWORD nupOrientation;
  DWORD nupOutputDirection;
  WORD resolutionX;
  WORD resolutionY;
  DWORD bookletFlag;
  DWORD bookletShrink;
  WORD bookletGutter;
  WORD reserved138;
  DWORD bookletBinding;
  WORD posterColumns;
  WORD posterRows;
  DWORD printOrigin;
  WORD applicationMargins[4];  // left, right, top, bottom
  WORD applicationMarginPaper;
  WORD reserved162;
  DWORD positionAdjust;
  SHORT positionAdjustX;
  SHORT positionAdjustY;
};
static_assert(sizeof(LayoutInfo) == 172);
static_assert(offsetof(LayoutInfo, orientation) == 32);
static_assert(offsetof(LayoutInfo, outputPaper) == 36);
static_assert(offsetof(LayoutInfo, rotate180Rule) == 68);
static_assert(offsetof(LayoutInfo, duplexBinding) == 72);
static_assert(offsetof(LayoutInfo, zoomPercent) == 88);
static_assert(offsetof(LayoutInfo, currentTray) == 96);
static_assert(offsetof(LayoutInfo, nup) == 104);
static_assert(offsetof(LayoutInfo, nupColumns) == 112);
static_assert(offsetof(LayoutInfo, resolutionX) == 124);
static_assert(offsetof(LayoutInfo, bookletGutter) == 136);
static_assert(offsetof(LayoutInfo, posterColumns) == 144);
static_assert(offsetof(LayoutInfo, applicationMargins) == 152);
static_assert(offsetof(LayoutInfo, applicationMarginPaper) == 160);
static_assert(offsetof(LayoutInfo, positionAdjust) == 164);
static_assert(offsetof(LayoutInfo, positionAdjustY) == 170);

struct PageCtrl {
  DWORD jobFlags;
  DWORD storingState;
  DWORD pageColorMode;
  BYTE reserved12[76];
  WORD sheetNumber;
  WORD physicalPagesEnded;
  WORD logicalPagesEnded;
  WORD logicalPagesOnSheet;
  WORD face;
  WORD reserved98;
  WORD firstStoredPage;
  WORD storedPages;
  DWORD stampMode;
  BYTE reserved108[8];
  DWORD headerMode;
  DWORD imageRotation;
  DWORD noPaperCommand;
  WORD colorCount;
  WORD pageTray;
  DWORD colorModeArgument;
  DWORD paperDirection;
};
static_assert(sizeof(PageCtrl) == 140);
static_assert(offsetof(PageCtrl, pageColorMode) == 8);
static_assert(offsetof(PageCtrl, sheetNumber) == 88);
static_assert(offsetof(PageCtrl, firstStoredPage) == 100);
static_assert(offsetof(PageCtrl, stampMode) == 104);
static_assert(offsetof(PageCtrl, headerMode) == 116);
static_assert(offsetof(PageCtrl, colorCount) == 128);
static_assert(offsetof(PageCtrl, colorModeArgument) == 132);
static_assert(offsetof(PageCtrl, paperDirection) == 136);

// The fax information of a job (FF DF): what kvtrender decided for the send sheet and the destinations.
struct FaxInfo {
  DWORD reserved0;        // always 0: never a reference
  DWORD faxDevice;        // the model describes a fax device
  DWORD sendSheetOnly;    // item 0x17D = 1
  DWORD sendSheet;        // item 0x178 = 1
  DWORD sendSheetForm;    // 2 the user's form, 1 the default form, 0 without a send sheet
  WORD destinations;      // item 0x17C
  WORD reserved22;
  DWORD jobPerDestination;
  KvtPaperRecord firstPaper;  // the send sheet's paper in a job repeated per destination
  BYTE firstPaperArgument;
  BYTE reserved61[3];
  float firstPaperWidth;   // millimetres, 0 for a paper of fixed size
  float firstPaperLength;
  DWORD item708;
};
static_assert(sizeof(FaxInfo) == 76);
static_assert(offsetof(FaxInfo, destinations) == 20);
static_assert(offsetof(FaxInfo, jobPerDestination) == 24);
static_assert(offsetof(FaxInfo, firstPaper) == 28);
static_assert(offsetof(FaxInfo, firstPaperArgument) == 60);
static_assert(offsetof(FaxInfo, firstPaperWidth) == 64);
static_assert(offsetof(FaxInfo, item708) == 72);

#pragma pack(pop)

// Job flag bits of PageCtrl.jobFlags that the stream writers test.
constexpr DWORD kJobStarted = 0x2;

// Page-storing state words.
constexpr DWORD kStoringSetUp = 0x8000;
constexpr DWORD kStoringPage = 0x8001;
constexpr DWORD kStoringKindMask = 0x3E;

}  // namespace kvt::stream
