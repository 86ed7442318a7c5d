// Payload layouts of the fixed parts and of the job records.
#include "record_layouts.h"

#include "winnt4.0/render/kvt_commands.h"

namespace kvt::dump {
namespace {

using namespace kvt::stream;

// Describes payloads as text, so that a decoder can walk them field by field without code for each
// command. Items stand in payload order and carry no offsets: a field's place is the sum of the
// widths before it, so adding, dropping or retyping an item moves everything after it. Command
// layouts sit in a table that FixedLayout searches by code, while the three job records are
// strings used by name.
struct Layout {
  uint16_t code;
  const char* fields;
};

// Six values, 12 bytes here and 24 in the float form below. Layouts that consist of nothing but a
// matrix share these strings.
constexpr const char* kMatrixI = "m11:i16 m12:i16 m21:i16 m22:i16 dx:i16 dy:i16";
constexpr const char* kMatrixF = "m11:f32 m12:f32 m21:f32 m22:f32 dx:f32 dy:f32";

// Entries cover the fixed part alone; the points, codes or pixels behind it are left out. The
// widths have to agree with the positions the payload check reads. In KvtRasterPattern the fields
// up to kind add up to 12, which puts bytes at 12 and offset at 16 and ends the fixed part at 20,
// just as that check expects. The order of entries does not affect the result as long as a code
// appears once.
const Layout kLayouts[] = {
    {KvtClosePrinter, "withoutError:u32"},
    {KvtGetAddressInfo, "destination:u16"},
    {KvtSetColorMode, "pageColorMode:u16 colorJudge:u32"},
    {KvtStartPage, "colorMode:u8 inputBin:u8 paper:u8 paperWidth:f32 paperLength:f32 paperDirection:u32"},
    {KvtSetCoordinate, kMatrixF},
    {KvtCoordinate, kMatrixF},
    {KvtPageStoringInit, "firstPage:u16 pagesPerUse:u16"},
    {KvtPageStoringStart, "page:u16 pageColorMode:u32 kind:u32 fewColor:u32 fewColorValue:u16 fewColorMode:u32"},
    {KvtPageStoringStop, "page:u16"},
    {KvtOutputStoredPage,
     "page:u16 flags:u32 m11:f32 m12:f32 m21:f32 m22:f32 dx:f32 dy:f32 otherPage:u16 jobColorMode:u32 furtherPage:u16"},
    {KvtSetTmData, "bytes:u32"},
    {KvtSetExtTmData, "bytes:u32"},
    {KvtSetJcids, "bytes:u32"},
    {KvtJobStart, "job:u8"},
    {KvtTimeout, "timingPoint:u8 reserved:z5"},
    {KvtUnchargedShowPage, "value:u8"},
    {KvtInformOrientation, "orientation:u8"},
    {KvtPatternRes, "kind:u8 resolution:u16"},
    {KvtCureDrawMode, "mode:u8"},
    {KvtSetStroke, "thinLine:u8"},
    {KvtFormDeclaration, "kind:u16 bytes:u16"},
    {KvtFormRegisterBegin, "bytes:u16"},
    {KvtFormOverlay, "chars:u16 a:f32 b:f32 c:f32 d:f32 e:f32 f:f32 g:u8 h:u8 i:f32 j:f32"},
    {KvtClipBox, "left:i16 top:i16 right:i16 bottom:i16"},
    {KvtClipBoxF, "left:f32 top:f32 right:f32 bottom:f32"},
    {KvtLineWidth, "width:i16"},
    {KvtLineWidthF, "width:f32"},
    {KvtLineCap, "cap:u8"},
    {KvtLineJoin, "join:u8"},
    {KvtLineMiter, "limit:u8"},
    {KvtLineMiterF, "limit:f32"},
    {KvtLineStyle, "kind:u8 phase:i16 count:u8 offset:u32"},
    {KvtLineStyleF, "kind:u8 phase:f32 count:u8 offset:u32"},
    {KvtFillMode, "mode:u8"},
    {KvtDrawMode, "mode:u8"},
    {KvtRopMode, "kind:u8 value:u32"},
    {KvtSolidColor, "use:u8 target:u8 color:rgb reserved:z1"},
    {KvtBackColor, "target:u8 backgroundMode:u8 color:rgb reserved:z1"},
    {KvtHatchPattern, "x:i16 y:i16 target:u8 color:rgb reserved:z1 hatch:u8"},
    {KvtHatchPatternF, "x:f32 y:f32 target:u8 color:rgb reserved:z1 hatch:u8"},
    {KvtMaskPattern, "x:i16 y:i16 target:u8 color:rgb reserved:z1 kind:u8 w:u16 h:u16 offset:u32"},
    {KvtMaskPatternF, "x:f32 y:f32 target:u8 color:rgb reserved:z1 kind:u8 w:u16 h:u16 offset:u32"},
    {KvtRasterPattern, "x:i16 y:i16 target:u8 space:u8 bits:u8 w:u16 h:u16 kind:u8 bytes:u32 offset:u32"},
    {KvtRasterPatternF, "x:f32 y:f32 target:u8 space:u8 bits:u8 w:u16 h:u16 kind:u8 bytes:u32 offset:u32"},
    {KvtMoveTo, "x:i16 y:i16"},
    {KvtMoveToF, "x:f32 y:f32"},
    {KvtLineTo, "points:u16 offset:u32"},
    {KvtLineToF, "points:u16 offset:u32"},
    {KvtLineToV, "points:u16 bytes:u32 offset:u32"},
    {KvtCurveTo, "segments:u16 offset:u32"},
    {KvtCurveToF, "segments:u16 offset:u32"},
    {KvtEllipse, "cx:i16 cy:i16 rx:i16 ry:i16 start:u16 end:u16"},
    {KvtEllipseF, "cx:f32 cy:f32 rx:f32 ry:f32 start:f32 end:f32"},
    {KvtBox, "left:i16 top:i16 right:i16 bottom:i16"},
    {KvtBoxF, "left:f32 top:f32 right:f32 bottom:f32"},
    {KvtImageMask, "x:i16 y:i16 w:u16 h:u16 polarity:u8 m11:i16 m12:i16 m21:i16 m22:i16 dx:i16 dy:i16 bytes:u32 offset:u32"},
    {KvtImageMaskF, "x:f32 y:f32 w:u16 h:u16 polarity:u8 m11:f32 m12:f32 m21:f32 m22:f32 dx:f32 dy:f32 bytes:u32 offset:u32"},
    {KvtImage,
     "x:i16 y:i16 m11:i16 m12:i16 m21:i16 m22:i16 dx:i16 dy:i16 w:u16 h:u16 mask:u8 reserved:z1 maskBytes:u32 image:u8 "
     "model:u8 paletteBits:u8 entries:u16 paletteBytes:u16 paletteOffset:u32 planes:u8 bits:u8 compression:u8 "
     "imageBytes:u32 maskOffset:u32 imageOffset:u32 requestedMethod:u16 rotation:u32"},
    {KvtImageF,
     "x:f32 y:f32 m11:f32 m12:f32 m21:f32 m22:f32 dx:f32 dy:f32 w:u16 h:u16 mask:u8 reserved:z1 maskBytes:u32 image:u8 "
     "model:u8 paletteBits:u8 entries:u16 paletteBytes:u16 paletteOffset:u32 planes:u8 bits:u8 compression:u8 "
     "imageBytes:u32 maskOffset:u32 imageOffset:u32 requestedMethod:u16 rotation:u32"},
    {KvtSetFont, "font:u16"},
    {KvtFontScale, kMatrixI},
    {KvtFontScaleF, kMatrixF},
    {KvtStringA, "x:i16 y:i16 spacing:u8 advance:u16 bytes:u16 offset:u32"},
    {KvtStringAF, "x:f32 y:f32 spacing:u8 advance:f32 bytes:u16 offset:u32"},
    {KvtStringB, "x:i16 y:i16 kind:u8 positions:u16 offset:u32 bytes:u16 codeOffset:u32"},
    {KvtStringBF, "x:f32 y:f32 kind:u8 positions:u16 offset:u32 bytes:u16 codeOffset:u32"},
    {KvtGlyphData, "x:i16 y:i16 kind:u8 reserved:z4 glyphs:u16 offset:u32 bytes:u32"},
    {KvtGlyphDataF, "x:f32 y:f32 kind:u8 reserved:z8 glyphs:u16 offset:u32 bytes:u32"},
    {KvtGlyphsData, "x:i16 y:i16 kind:u8 direction:u8 offsets:u16 offset:u32 glyphOffset:u32 bytes:u32"},
    {KvtGlyphsDataF, "x:f32 y:f32 kind:u8 direction:u8 offsets:u16 offset:u32 glyphOffset:u32 bytes:u32"},
    {KvtRegistCharB, "address64:u16 bytes:u32 offset:u32"},
    {KvtRegistChar, "address:u32 bytes:u32 offset:u32"},
    {KvtShowCharB, "x:i16 y:i16 address64:u16"},
    {KvtShowCharBF, "x:f32 y:f32 address64:u16"},
    {KvtShowChar, "x:i16 y:i16 address:u32"},
    {KvtShowCharF, "x:f32 y:f32 address:u32"},
    {KvtMoveCharB, "from64:u16 to64:u16"},
    {KvtMoveChar, "from:u32 to:u32"},
};

}  // namespace

const char* FixedLayout(uint16_t code) {
  // A plain linear search in which the first match wins, so a second entry for the same code would
  // never be found.
  for (const Layout& l : kLayouts)
    if (l.code == code) return l.fields;
  return nullptr;
}

// The pieces join into one string at compile time, so a piece needs its trailing space or its last
// item would fuse with the next. Reserved items keep the offsets right: fewColorValue at 24 takes
// 2 bytes, and the z2 after it brings fewColorMode to 28. A ws261 field takes 522 bytes, room for
// 260 characters and a 0; the two names start at 228 and 750 and end at 1272, where printerHandle
// follows.
const char* const kJobInfoLayout =
    "languageVersion:u32 reserved:z8 colorMode:u32 colorJudge:u32 fewColor:u32 fewColorValue:u16 reserved:z2 "
    "fewColorMode:u32 duplex:u16 nup:u16 headerAtDocEnd:u16 reserved:z2 skipBlankPages:u32 reserved:z4 poster:u32 "
    "posterColumns:u16 posterRows:u16 posterCropMarks:u32 booklet:u32 bookletType:u32 bookletThreshold:u16 "
    "reserved:z2 bookletPageOrder:u32 bannerSimplex:u32 bookletCoverSheet:u32 stampEverySheet:u32 "
    "stampEveryPage:u32 stampFirstPage:u32 stampTransparent:u32 outputFollowsInput:u32 trayPerPage:u32 reserved:z8 "
    "thinLineMode:i32 subpathMode:i32 formRegistration:u32 formOverlay:u32 bannerMode:u32 headerFooter:u32 "
    "posUserName:i16 posOwner:i16 posDocName:i16 posPage:i16 posDate:i16 posTime:i16 imageRotationPerPage:u32 "
    "item146:u16 item158:u16 fullBleed:u32 applicationMargin:u32 copies:u16 reserved:z2 storeAllPages:u32 "
    "driverCollate:u32 reversePageOrder:u32 hiddenMarkCopy:u32 bannerTray:u16 firstTray:u16 orientationNotice:u32 "
    "reserved:z4 escapeBracket:u16 reserved:z2 formFileOff:u32 jobInfoComment:u32 collate:u32 tonerSave:u32 "
    "storedJobType:u32 slipSheets:u32 documentName:ws261 secondName:ws261 printerHandle:u32 reserved:z4 "
    "zpkStatus0:u32 zpkStatus1:u32 backCover:u32 insertSheets:u32 backCoverTray:u16 insertTray:u16 "
    "insert1:u16 insert2:u16 insert3:u16 insert4:u16 insert5:u16 insert6:u16 insert7:u16 insert8:u16 insert9:u16 "
    "insert10:u16 insert11:u16 insert12:u16 insert13:u16 insert14:u16 insert15:u16 insert16:u16 insert17:u16 "
    "insert18:u16 insert19:u16 insert20:u16";

// Expands to one paper block of 32 bytes, with p put before the field names so that two blocks in
// one record stay apart: KVT_PAPER("in.") begins with in.paper:u16. The argument must be a string
// literal, because the joining is done by placing literals side by side. Reserved items get no
// prefix.
#define KVT_PAPER(p)                                                                                              \
  p "paper:u16 " p "width:u16 " p "length:u16 " p "imageableWidth:u16 " p "imageableLength:u16 " p "xOffset:u16 " p \
    "yOffset:u16 reserved:z4 " p "leftMargin:u16 " p "rightMargin:u16 " p "topMargin:u16 " p                       \
    "bottomMargin:u16 reserved:z2 " p "twoSided:u32 "

// Two paper blocks surround orientation: the first fills 0 to 31, orientation sits at 32, the
// second starts at 36 and rotate180Rule follows at 68. That one byte and its z3 bring
// duplexBinding to 72. A field added to the macro would therefore shift the rest of this record
// twice. The extern declaration in the header gives these const pointers external linkage; without
// it they would be private to this source file.
const char* const kLayoutInfoLayout =
    KVT_PAPER("in.") "orientation:u32 " KVT_PAPER("out.")
    "rotate180Rule:u8 reserved:z3 duplexBinding:u32 bindingSide:u32 bindingMarginFront:u16 bindingMarginBack:u16 "
    "zoom:u32 zoomPercent:u16 reserved:z2 shrink:u32 currentTray:u16 reserved:z2 nupOrder:u32 nup:u16 reserved:z2 "
    "nupTurnsPage:u32 nupColumns:u16 nupRows:u16 nupOrientation:u32 nupOutputDirection:u32 resolutionX:u16 "
    "resolutionY:u16 bookletFlag:u32 bookletShrink:u32 bookletGutter:u16 reserved:z2 bookletBinding:u32 "
    "posterColumns:u16 posterRows:u16 printOrigin:u32 marginLeft:u16 marginRight:u16 marginTop:u16 "
    "marginBottom:u16 marginPaper:u16 reserved:z2 positionAdjust:u32 positionAdjustX:i16 positionAdjustY:i16";

#undef KVT_PAPER

// The z76 item carries the walk from offset 12 to sheetNumber at 88. Splitting it to name a field
// inside means the parts must still add up to 76, or the counters after it would be read from the
// wrong place.
const char* const kPageCtrlLayout =
    "jobFlags:u32 storingState:u32 pageColorMode:u32 reserved:z76 sheetNumber:u16 physicalPagesEnded:u16 "
    "logicalPagesEnded:u16 logicalPagesOnSheet:u16 face:u16 reserved:z2 firstStoredPage:u16 storedPages:u16 "
    "stampMode:u32 reserved:z8 headerMode:u32 imageRotation:u32 noPaperCommand:u32 colorCount:u16 pageTray:u16 "
    "colorModeArgument:u32 paperDirection:u32";

}  // namespace kvt::dump
