// The every-command job.
#include "every_command_job.h"

#include <cstring>
#include <memory>

#include "platform/engine/engine_hooks.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/commands/drawing_commands.h"

namespace kvt::test {
namespace {

using namespace kvt::stream;

// Offset of the box-password item in the long devmode (private part 1540 bytes, then NONDEVDAT).
constexpr size_t kBoxPasswordOffset = 1540 + 1124;

// Opens the job in the order the stream needs: enable first, then open and start, then the records
// that describe the job. The zero-filled buffers have the full record sizes, since the stream
// check compares each fixed record's length.
void JobSetUp(KvtStream* s) {
  pdl_ctrl_enable(s);
  pdl_ctrl_open(s, u"Report");
  pdl_ctrl_startjob(s);
  s->pageCtrl.jobFlags |= kJobStarted;
  std::vector<BYTE> printerData(kPrinterDataSize);
  kvt_setprinterdata(s, printerData.data(), kPrinterDataSize);
  JobInfo job{};
  // In decimal this is 16908295, the number the kvtdump test looks for in the decoded record.
  job.languageVersion = 0x1020007;
  job.nup = 1;
  // Fourteen bytes are the six UTF-16 letters of "Report" and the terminating zero.
  std::memcpy(job.documentName, u"Report", 14);
  kvt_setjobinfo(s, &job);
  LayoutInfo layout{};
  layout.resolutionX = layout.resolutionY = 600;
  kvt_setlayoutinfo(s, &layout);
  kvt_setpagectrl(s);
  std::vector<BYTE> devmode(kKvtDevmodeLongSize);
  // The copy starts at byte 2664 and takes the terminator along: four characters and a zero, ten
  // bytes. At another offset the item listing would not find the password, and the masking test
  // would prove nothing.
  std::memcpy(devmode.data() + kBoxPasswordOffset, kJobPassword, sizeof kJobPassword);
  kvt_setdevmode(s, devmode.data(), kKvtDevmodeLongSize);
  kvt_setdocname(s, u"Report");
  kvt_startjob(s, 1);
  kvt_SetCureDrawMode(s, TRUE, FALSE);
  kvt_patternres(s, 600);
  kvt_informorientation(s, 1);
  kvt_formdeclaration(s, u"Logo");
  kvt_formregister_begin(s, u"Logo");
  kvt_formregister_end(s);
  kvt_formoverlayF(s, u"c:\\forms\\a.ovl");
  kvt_skipnewsection(s);
}

void JobData(KvtStream* s) {
  std::vector<BYTE> client(kClientDataSize);
  pdl_setclientdata(s, client.data(), kClientDataSize);
  const DWORD fax[kFaxInfoWords] = {1};
  pdl_ctrl_SetFaxInfo(s, fax);
  const DWORD sheet[kSheetPaperWords] = {2};
  pdl_ctrl_SetSheetPaper(s, sheet);
  pdl_ctrl_closePrinter(s, TRUE);
  pdl_ctrl_GetAddressInfo(s, 0);
  // These codes carry no payload, so one call with the code is enough for each.
  for (KvtCode code : {KvtOpenPrinter, KvtCloseFaxHeader, KvtSendsheetUserForm, KvtSendsheetDefault, KvtSendsheetString})
    pdl_ctrl_empty(s, code);
  const BYTE block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  pdl_ctrl_CreateAddressInfo(s, block, 8);
  pdl_setJCLHeaders(s, block, 8);
  pdl_ctrl_Set_TMData(s, block, 8);
  pdl_ctrl_Set_ExtTMData(s, block, 8);
  pdl_ctrl_Set_JCIDs(s, block, 8);
}

// Most settings come as a pair, a whole-number form and an F form. The F calls mostly get a
// fraction such as 0.5 or 2.5, a value the whole-number form could not hold.
void StateCommands(KvtStream* s) {
  const RECTL box{0, 0, 100, 50};
  const RECTFL boxF{0.5f, 0, 100, 50};
  kvt_clipbox(s, &box);
  kvt_clipboxF(s, &boxF);
  kvt_clip(s);
  kvt_setlinewidth(s, 3);
  kvt_setlinewidthF(s, 2.5f);
  kvt_setlinecap(s, 0);
  kvt_setlinejoin(s, 0);
  kvt_setlinemiter(s, 10);
  kvt_setlinemiterF(s, 10.5f);
  const LONG dashes[] = {3, 1};
  kvt_setlinestyle(s, 0, 0, dashes, 2);
  const FLOATL dashesF[] = {3.5f, 1};
  kvt_setlinestyleF(s, kLineGeometric, 0, dashesF, 2);
  kvt_setfillmode(s, 1);
  kvt_setropmode(s, 2, 0xCC);
  kvt_setsolidcolor(s, 1, kTargetPen, 0x00FF0000);
  kvt_setbackcolor(s, kTargetBrush, 1, 0x00FFFFFF);
  kvt_sethatchpattern(s, {0, 0}, kTargetBrush, 0xFF, 4);
  kvt_sethatchpatternF(s, 0.5f, 0, kTargetBrush, 0xFF, 5);
  // A mask of 4 by 2 pixels, one bit each, with rows padded to four bytes: 0xA0 starts with 1010
  // and 0x50 with 0101, which makes a small checkerboard.
  const BYTE rows[8] = {0xA0, 0, 0, 0, 0x50, 0, 0, 0};
  const KvtBrushBits mask{4, 2, 1, rows, 4, TRUE, nullptr, 0};
  kvt_setmaskpattern(s, {0, 0}, kTargetBrush, 0x123456, mask);
  kvt_setmaskpatternF(s, 0.5f, 0, kTargetBrush, 0x123456, mask);
  const BYTE pixels[6] = {1, 2, 3, 4, 5, 6};
  const KvtBrushBits raster{2, 1, 24, pixels, 8, TRUE, nullptr, 0};
  kvt_setrasterpattern(s, {0, 0}, kTargetBrush, raster);
  kvt_setrasterpatternF(s, 0.5f, 0, kTargetBrush, raster);
  const FLOATOBJ identity[6] = {1, 0, 0, 1, 0, 0};
  pdl_setcoordinate(s, identity);
  pdl_initclip(s);
}

void PathCommands(KvtStream* s) {
  kvt_newpath(s);
  kvt_moveto(s, 10, 10);
  const POINTL line[] = {{20, 10}, {20, 20}};
  kvt_lineto(s, line, 2);
  // The path stands at (20, 20) here, so the points are written as the steps (100, 0) and then
  // (-9120, 280): -9000 less 120, and 300 less 20. The kvtdump test looks for exactly these
  // deltas, so changing the line before changes them too.
  const POINTL far[] = {{120, 20}, {-9000, 300}};
  kvt_linetoV(s, far, 2);
  // POINTFIX holds sixteenths of a pixel: {24, 8} is the point (1.5, 0.5). The line takes only the
  // first point, the curve all three.
  const POINTFIX fix[] = {{24, 8}, {40, 40}, {56, 8}};
  kvt_linetoF(s, fix, 1);
  kvt_curveto(s, line, 2);  // fewer than three points: nothing written
  const POINTL curve[] = {{1, 1}, {2, 2}, {3, 3}};
  kvt_curveto(s, curve, 3);
  kvt_curvetoF(s, fix, 3);
  kvt_movetoF(s, 8, 8);
  kvt_closepath(s);
  kvt_drawpath(s, 1);
}

void ShapeCommands(KvtStream* s) {
  const RECTL box{0, 0, 40, 20};
  const RECTFL boxF{0.5f, 0, 40, 20};
  kvt_drawellipse(s, 2, &box);
  kvt_drawellipseF(s, 2, &boxF);
  kvt_drawbox(s, 1, &box);
  kvt_drawboxF(s, 1, &boxF);
  static const ULONG palette[2] = {0x000000, 0xFFFFFF};
  // Two rows of two bits: 0xC0 sets both pixels, 0x40 only the right one. The same mask is drawn
  // alone and later laid over the palette image.
  const BYTE maskRows[2] = {0xC0, 0x40};
  const KvtImageSource mask{maskRows, 1, 1, 0, 2, 2, nullptr, 0};
  const KvtPlacement at{10, 10, {2, 0, 0, 2, 0, 0}};
  const KvtPlacement atF{10.5f, 10, {2, 0, 0, 2, 0, 0}};
  kvt_drawimagemask(s, at, mask, 1);
  kvt_drawimagemaskF(s, atF, mask, 0);
  // Four bits a pixel, so each byte is one row of two palette indexes: 1 0, then 0 1, white and
  // black in turn.
  const BYTE indexRows[2] = {0x10, 0x01};
  const KvtImageSource image{indexRows, 1, 4, 0, 2, 2, palette, 2};
  kvt_drawimage(s, at, image, &mask, 1);
  const BYTE rgbRows[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  const KvtImageSource rgb{rgbRows, 6, 24, 0, 2, 2, nullptr, 0};
  kvt_drawimageF(s, atF, rgb, nullptr, 0);
  pdl_ctrl_empty(s, KvtLinkImageStart);
  pdl_ctrl_empty(s, KvtLinkImageEnd);
}

void TextCommands(KvtStream* s) {
  kvt_setfont(s, 4);
  const LONG scale[6] = {12, 0, 0, 12, 0, 0};
  kvt_setfontscale(s, scale);
  const FLOATL scaleF[6] = {12.5f, 0, 0, 12.5f, 0, 0};
  kvt_setfontscaleF(s, scaleF);
  const WORD codes[] = {'H', 'i'};
  kvt_drawstringA(s, 10, 20, 1, 30, codes, 2);
  kvt_drawstringAF(s, 10.5f, 20, 2, 0, codes, 2);
  const POINTL points[] = {{10, 20}, {40, 20}};
  kvt_drawstringB(s, points, 1, codes, 2);
  kvt_drawstringBF(s, points, 1, codes, 2);
  // One bit set per row, moving right by one each time: the diagonal that the kvtdump test expects
  // as text art.
  const BYTE glyphRows[3] = {0x80, 0x40, 0x20};
  const KvtBitmapGlyph bitmap{0, -3, 3, 3, glyphRows};
  // The header states the byte count of the glyph records that follow it, so their size must be
  // known before it is written.
  const DWORD b = KvtBitmapGlyphSize(bitmap);
  // The glyph record follows only when its header was accepted; a record without one would break
  // the stream's framing.
  kvt_drawDirectDataHeaderB(s, 5, 5, 1, nullptr, 1, b) && kvt_drawbitmapdata(s, bitmap);
  kvt_drawDirectDataHeaderBF(s, 5.5f, 5, 1, nullptr, 1, b) && kvt_drawbitmapdata(s, bitmap);
  const LONG offsets[] = {20};
  // Two glyphs need one offset, and the header announces both records, 2 * b bytes, so exactly two
  // must follow.
  kvt_drawDirectDataHeaderB(s, 5, 5, 1, offsets, 2, 2 * b) && kvt_drawbitmapdata(s, bitmap) && kvt_drawbitmapdata(s, bitmap);
  const POINTFIX outlinePoints[] = {{0, 0}, {160, 0}, {160, 160}};
  const BYTE types[] = {1, 2, 2};
  const KvtOutlineGlyph outline{outlinePoints, 3, types, 3, FALSE, FALSE, TRUE};
  const FLOATL offsetsF[] = {20, 0};
  const DWORD o = KvtOutlineGlyphSize(outline);
  kvt_drawDirectDataHeaderBF(s, 5, 5, 3, offsetsF, 2, 2 * o) && kvt_drawoutlinedata(s, outline) &&
      kvt_drawoutlinedata(s, outline);
  // Characters 128 (bitmap) and 256 (outline) are registered first, because the show commands
  // below refer to them by code alone.
  kvt_registcharb(s, 128, b) && kvt_drawbitmapdata(s, bitmap);
  kvt_registchar(s, 256, o) && kvt_drawoutlinedata(s, outline);
  kvt_showcharb(s, 1, 2, 128);
  kvt_showcharbF(s, 1.5f, 2, 128);
  kvt_showchar(s, 1, 2, 256);
  kvt_showcharF(s, 1.5f, 2, 256);
}

// Closes everything in reverse: stamp, page storing, page, job, stream. Each begin has its end
// before the disable command, which the checker wants last; a stamp still open there, or a storing
// stop without a start, is reported as an issue.
void PageAndEnd(KvtStream* s) {
  pdl_beginstamp(s);
  pdl_endstamp(s);
  pdl_ctrl_empty(s, KvtChangeSpoolFormRegister);
  pdl_ctrl_empty(s, KvtStopSpoolFormRegister);
  pdl_ctrl_pageStoring_init(s, 1, 1);
  pdl_ctrl_pageStoring_start(s, 1, 0x26, 0, 0, 0);
  pdl_ctrl_pageStoring_stop(s, 1);
  const FLOATL tile[6] = {2, 0, 0, 2, -100, 0};
  pdl_ctrl_output_aStoredPage_withOtherPageColor(s, 1, 9, tile, 0xFFFF, 2, 0xFFFF);
  pdl_ctrl_pageStoring_dispose(s);
  kvt_unchargedshowpage(s, 1);
  kvt_timeout(s, 3);
  pdl_ctrl_showpage(s);
  pdl_ctrl_endpage(s);
  kvt_endjob(s);
  kvt_timeout(s, 5);
  pdl_ctrl_empty(s, KvtChangeSpoolTmpFile);
  pdl_ctrl_empty(s, KvtStopSpoolTmpFile);
  pdl_ctrl_close(s);
  pdl_ctrl_disable(s);
}

}  // namespace

// Plays one job through the stream writers and returns the bytes the engine recorded for its
// printer. The reset comes first so that output of earlier jobs is not mixed in, and the buffer
// and graphics state are set up before the first writer runs.
std::vector<BYTE> EveryCommandJob() {
  engine::Reset();
  auto s = std::make_unique<KvtStream>();
  // No real printer stands behind this value; it is the key under which the output is recorded and
  // read back at the end.
  s->printer = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7A11));
  s->resolution = 600;
  psinitbuf(s.get());
  init_cgs(s.get());
  JobSetUp(s.get());
  JobData(s.get());
  kvt_setlayoutinfo(s.get(), nullptr);  // refused: writes nothing
  s->pageCtrl.pageColorMode = 2;
  pdl_ctrl_setcolormode(s.get(), 2, 0);
  pdl_ctrl_startpage(s.get(), 2, 1, 9, 21.0f, 29.7f);
  // Turns the y axis over: y = 0 goes to 842 and y = 842 to 0.
  const FLOATL device[6] = {1, 0, 0, -1, 0, 842};
  pdl_ctrl_setcoordinate(s.get(), device);
  kvt_timeout(s.get(), 2);
  StateCommands(s.get());
  PathCommands(s.get());
  ShapeCommands(s.get());
  TextCommands(s.get());
  kvt_timeout(s.get(), 4);
  PageAndEnd(s.get());
  // Bytes still in the stream's buffer reach the record only with this flush, so it has to come
  // before the output is read.
  psflush(s.get());
  return engine::RecordedOutput(s->printer).bytes;
}

}  // namespace kvt::test
