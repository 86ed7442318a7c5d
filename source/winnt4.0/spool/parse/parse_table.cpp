/*
 * Maps the two-byte code of a stream command to the row that names its handler. ParseTable is the
 * list to edit, and a slot array indexed by code is computed from it at compile time, so a lookup
 * costs one array read instead of a scan. Parser calls FindParseRow for each command header, then
 * calls the handler of the row it gets back. Many codes share ParseObject, while job, page and
 * control commands have handlers of their own. Nothing here changes at run time, so lookups need
 * no setup and no locking.
 */
#include <array>

#include "winnt4.0/spool/parse/handlers.h"
#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/emit/out_image.h"
#include "winnt4.0/spool/frame/job_frame.h"
#include "winnt4.0/spool/frame/timing_text.h"

namespace {

using kvt::stream::CodeValue;

// Packs two letters with the first in the high byte, so Mnemonic('S', 'G') is 0x5347. This is the
// reverse of the code field, which holds its first byte in the low half: the code 'A', 'I' is
// 0x4941. The two values must not be compared or swapped.
constexpr WORD Mnemonic(char first, char second) {
  // Each char goes through BYTE first because char may be signed: a negative second letter would
  // otherwise sign-extend and its set bits would overwrite the first letter. The shift and the OR
  // are done in int, hence the cast back to WORD.
  return static_cast<WORD>((static_cast<BYTE>(first) << 8) | static_cast<BYTE>(second));
}
// Two spaces, the same value that Mnemonic(' ', ' ') would give. Lookup goes by code alone, so any
// number of rows may share it.
constexpr WORD kNoMnemonic = 0x2020;
// A zero high byte and a space in the low byte. It is a different value from kNoMnemonic, so a
// test against 0x2020 does not match the rows that carry it.
constexpr WORD kShortMnemonic = 0x0020;

}  // namespace

// In the order the device-language reader has always scanned them.
constexpr ParseRow ParseTable[kParseTableRows + 1] = {
    {CodeValue('F', 'F'), Mnemonic('S', 'G'), ParseObject},
    {CodeValue('A', 'I'), Mnemonic('A', 'S'), ParseObject},
    {CodeValue('A', 'B'), Mnemonic('R', 'C'), ParseObject},
    {CodeValue('A', 'b'), Mnemonic('R', 'C'), ParseObject},
    {CodeValue('A', 'C'), Mnemonic('C', 'C'), ParseObject},
    {CodeValue('A', 'D'), Mnemonic('L', 'W'), ParseObject},
    {CodeValue('A', 'd'), Mnemonic('L', 'W'), ParseObject},
    {CodeValue('A', 'E'), Mnemonic('L', 'C'), ParseObject},
    {CodeValue('A', 'F'), Mnemonic('L', 'J'), ParseObject},
    {CodeValue('A', 'G'), Mnemonic('M', 'L'), ParseObject},
    {CodeValue('A', 'g'), Mnemonic('M', 'L'), ParseObject},
    {CodeValue('A', 'H'), Mnemonic('L', 'T'), ParseObject},
    {CodeValue('A', 'h'), Mnemonic('L', 'T'), ParseObject},
    {CodeValue('A', 'J'), Mnemonic('F', 'M'), ParseObject},
    {CodeValue('A', 'K'), Mnemonic('S', 'M'), ParseObject},
    {CodeValue('A', 'L'), Mnemonic('R', 'M'), ParseObject},
    {CodeValue('A', 'R'), Mnemonic('I', 'C'), ParseObject},
    {CodeValue('B', 'A'), Mnemonic('I', 'P'), ParseObject},
    {CodeValue('B', 'B'), Mnemonic('M', 'P'), ParseObject},
    {CodeValue('B', 'b'), Mnemonic('M', 'P'), ParseObject},
    {CodeValue('B', 'C'), Mnemonic('C', 'P'), ParseObject},
    {CodeValue('B', 'D'), Mnemonic('S', 'R'), ParseObject},
    {CodeValue('B', '0'), Mnemonic('R', 'L'), ParseObject},
    {CodeValue('B', 'P'), Mnemonic('A', 'L'), ParseObject},
    {CodeValue('B', 'p'), Mnemonic('A', 'L'), ParseObject},
    {CodeValue('B', 'U'), Mnemonic('A', 'B'), ParseObject},
    {CodeValue('B', 'u'), Mnemonic('A', 'B'), ParseObject},
    {CodeValue('B', 'V'), Mnemonic('A', 'R'), ParseObject},
    {CodeValue('B', 'v'), Mnemonic('A', 'R'), ParseObject},
    {CodeValue('C', 'C'), Mnemonic('D', 'E'), ParseObject},
    {CodeValue('C', 'c'), Mnemonic('D', 'E'), ParseObject},
    {CodeValue('C', 'G'), Mnemonic('D', 'R'), ParseObject},
    {CodeValue('C', 'g'), Mnemonic('D', 'R'), ParseObject},
    {CodeValue('C', 'P'), Mnemonic('D', 'M'), ParseObject},
    {CodeValue('C', 'p'), Mnemonic('D', 'M'), ParseObject},
    {CodeValue('D', 'A'), Mnemonic('S', 'F'), ParseObject},
    {CodeValue('D', 'B'), Mnemonic('E', 'F'), ParseObject},
    {CodeValue('D', 'b'), Mnemonic('E', 'F'), ParseObject},
    {CodeValue('D', 'C'), Mnemonic('T', 'C'), ParseObject},
    {CodeValue('D', 'c'), Mnemonic('T', 'C'), ParseObject},
    {CodeValue('D', 'D'), Mnemonic('T', 'E'), ParseObject},
    {CodeValue('D', 'd'), Mnemonic('T', 'E'), ParseObject},
    {CodeValue('D', 'E'), Mnemonic('F', 'C'), ParseObject},
    {CodeValue('D', 'e'), Mnemonic('F', 'C'), ParseObject},
    {CodeValue('D', 'F'), Mnemonic('F', 'E'), ParseObject},
    {CodeValue('D', 'f'), Mnemonic('F', 'E'), ParseObject},
    {CodeValue('D', 'L'), Mnemonic('H', 'L'), ParseObject},
    {CodeValue('D', 'M'), Mnemonic('H', 'S'), ParseObject},
    {CodeValue('D', 'm'), Mnemonic('H', 'S'), ParseObject},
    {CodeValue('D', 'N'), Mnemonic('H', 'M'), ParseObject},
    {CodeValue('D', 'H'), Mnemonic('D', 'L'), ParseObject},
    {CodeValue('D', 'I'), Mnemonic('D', 'F'), ParseObject},
    {CodeValue('D', 'i'), Mnemonic('D', 'F'), ParseObject},
    {CodeValue('D', 'J'), Mnemonic('M', 'F'), ParseObject},
    {CodeValue('E', 'A'), Mnemonic('J', 'S'), ParseStartJob},
    {CodeValue('E', 'B'), Mnemonic('J', 'E'), ParseEndJob},
    {CodeValue('F', 'C'), Mnemonic('S', 'N'), ParseCodeOnly},
    {CodeValue('F', 'E'), Mnemonic('U', 'S'), ParseObject},
    {CodeValue('E', 'P'), Mnemonic('T', 'O'), ParseTimeOut},
    {CodeValue('A', 'M'), Mnemonic('S', 'C'), ParseObject},
    {CodeValue('A', 'N'), Mnemonic('P', 'H'), ParseObject},
    {CodeValue('A', 'n'), Mnemonic('P', 'H'), ParseObject},
    {CodeValue('A', 'O'), Mnemonic('P', 'M'), ParseObject},
    {CodeValue('A', 'o'), Mnemonic('P', 'M'), ParseObject},
    {CodeValue('A', 'P'), Mnemonic('P', 'C'), ParseObject},
    {CodeValue('A', 'p'), Mnemonic('P', 'C'), ParseObject},
    {CodeValue('A', 'Q'), Mnemonic('B', 'C'), ParseObject},
    {CodeValue('F', 'A'), Mnemonic('P', 'R'), ParseObject},
    {CodeValue('F', 'a'), Mnemonic('P', 'R'), ParseObject},
    {CodeValue('C', 'Q'), Mnemonic('D', 'I'), ParseDrawImage},
    {CodeValue('C', 'q'), Mnemonic('D', 'I'), ParseDrawImage},
    {CodeValue(0xFF, 0xFE), kNoMnemonic, ParsePaperSize},
    {CodeValue(0xFF, 0xFD), Mnemonic('S', 'A'), ParseGeoXform},
    {CodeValue(0xFF, 0xFC), kNoMnemonic, ParseDevMode},
    {CodeValue(0xFF, 0xFB), kNoMnemonic, ParseSetDocName},
    {CodeValue(0xFF, 0xFA), kNoMnemonic, ParseImageLinkBegin},
    {CodeValue(0xFF, 0xF9), kNoMnemonic, ParseImageLinkEnd},
    {CodeValue(0xFF, 0xDB), kNoMnemonic, ParsePrinterData},
    {CodeValue(0xFF, 0xF8), kNoMnemonic, ParseBeginStamp},
    {CodeValue(0xFF, 0xF7), kNoMnemonic, ParseEndStamp},
    {CodeValue('A', 'a'), Mnemonic('S', 'A'), ParseObject},
    {CodeValue(0xFF, 0xF6), kNoMnemonic, Parse_ctrl_enable},
    {CodeValue(0xFF, 0xF5), kNoMnemonic, Parse_ctrl_disable},
    {CodeValue(0xFF, 0xF4), kNoMnemonic, Parse_ctrl_open},
    {CodeValue(0xFF, 0xF3), kNoMnemonic, Parse_ctrl_close},
    {CodeValue(0xFF, 0xF2), kNoMnemonic, Parse_ctrl_pageStoring_init},
    {CodeValue(0xFF, 0xF1), kNoMnemonic, Parse_ctrl_pageStoring_start},
    {CodeValue(0xFF, 0xF0), kNoMnemonic, Parse_ctrl_pageStoring_stop},
    {CodeValue(0x00, 0xEF), kNoMnemonic, Parse_ctrl_pageStoring_dispose},
    {CodeValue(0x00, 0xEE), kNoMnemonic, Parse_ctrl_output_aStoredPage},
    {CodeValue(0xFF, 0xDE), kShortMnemonic, Parse_ctrl_form_spool_on},
    {CodeValue(0xFF, 0xDD), kShortMnemonic, Parse_ctrl_form_spool_off},
    {CodeValue(0xFF, 0xDC), kShortMnemonic, Parse_ctrl_startjob},
    {CodeValue(0xFF, 0xE7), kShortMnemonic, Parse_ctrl_SetColorMode},
    {CodeValue(0xFF, 0xED), Mnemonic('P', 'N'), Parse_ctrl_startpage},
    {CodeValue(0xFF, 0xEC), Mnemonic('S', 'A'), Parse_ctrl_setcoordinate},
    {CodeValue(0xFF, 0xEB), Mnemonic('S', 'P'), Parse_ctrl_showpage},
    {CodeValue(0xFF, 0xEA), Mnemonic('P', 'E'), Parse_ctrl_endpage},
    {CodeValue('E', 'E'), Mnemonic('F', 'R'), ParseObject},
    {CodeValue('E', 'F'), Mnemonic('F', 'L'), ParseCodeOnly},
    {CodeValue('E', 'G'), Mnemonic('F', 'U'), ParseNothing},
    {CodeValue('E', 'g'), Mnemonic('F', 'U'), ParseObject},
    {CodeValue('E', 'H'), Mnemonic('F', 'I'), ParseObject},
    {CodeValue(0xFF, 0xE6), kNoMnemonic, Parse_ctrl_openPrinter},
    {CodeValue(0xFF, 0xE5), kNoMnemonic, Parse_ctrl_closePrinter},
    {CodeValue(0xFF, 0xE4), kNoMnemonic, Parse_ctrl_GetAddressInfo},
    {CodeValue(0xFF, 0xDA), kNoMnemonic, Parse_ctrl_closeFaxHeader},
    {CodeValue(0xFF, 0xE3), kNoMnemonic, Parse_ctrl_SendsheetUserForm},
    {CodeValue(0xFF, 0xE2), kNoMnemonic, Parse_ctrl_SendsheetDefault},
    {CodeValue(0xFF, 0xE1), kNoMnemonic, Parse_ctrl_SendsheetString},
    {CodeValue(0xFF, 0xDF), kNoMnemonic, Parse_ctrl_SetFaxInfo},
    {CodeValue(0xFF, 0xE0), kNoMnemonic, Parse_ctrl_SetSheetPaper},
    {CodeValue('F', 'I'), Mnemonic('C', 'R'), ParseObject},
    {CodeValue(0xFF, 0xD9), kNoMnemonic, Parse_ctrl_CreateAddressInfo},
    {CodeValue(0xFF, 0xD7), kNoMnemonic, Parse_ctrl_setJCLHeaders},
    {CodeValue(0xFF, 0xD6), kNoMnemonic, ParseJobInfo},
    {CodeValue(0xFF, 0xD5), kNoMnemonic, ParseLayoutInfo},
    {CodeValue(0xFF, 0xD4), kNoMnemonic, ParsePageCtrl},
    {CodeValue(0xFF, 0xD3), kNoMnemonic, Parse_ctrl_ChangeToTmpFile},
    {CodeValue(0xFF, 0xD2), kNoMnemonic, Parse_ctrl_StopToTmpFile},
    {CodeValue(0xFF, 0xD1), kNoMnemonic, Parse_SetTMData},
    {CodeValue(0xFF, 0xCE), kNoMnemonic, Parse_SetExtTMData},
    {CodeValue(0xFF, 0xD0), kNoMnemonic, Parse_SetClientData},
    {CodeValue(0xFF, 0xCF), kNoMnemonic, Parse_SetJCIDs},
    {0, 0, nullptr},
};

namespace {

// Row number + 1 by code, 0 for none, made by the compiler: the first row of a code wins, as a scan
// from the top would find it.
static_assert(kParseTableRows < 0xFF);
// There is one byte for each possible WORD, 64 KB in all, so any code can index it without a range
// check. The assertion above keeps every row number + 1 within a BYTE. When rows are added or
// removed, kParseTableRows must change with them: too many rows fail to compile, but too few leave
// a zeroed row inside the counted range. Code 0 would then get a slot, and FindParseRow(0) would
// return a row whose handler is null instead of returning null.
constexpr std::array<BYTE, 0x10000> kParseSlots = [] {
  // The braces zero every slot, and a slot that stays 0 marks a code without a row.
  std::array<BYTE, 0x10000> slots{};
  // Walking from the last row to the first lets an earlier row overwrite a later one with the same
  // code: for a code at indexes 3 and 90, the slot first gets 91 and then 4. The closing row at
  // index kParseTableRows is not visited, so its code 0 gets no slot.
  for (size_t i = kParseTableRows; i > 0; --i) slots[ParseTable[i - 1].code] = static_cast<BYTE>(i);
  return slots;
}();

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it. Codes are matched exactly, including letter case: 'E', 'G' leads to
// ParseNothing but 'E', 'g' to ParseObject.
const ParseRow* FindParseRow(WORD code) {
  // A WORD is at most 0xFFFF, the last index of the array.
  const BYTE slot = kParseSlots[code];
  // Slots count from 1 to keep 0 free for "no row". Code 0x4941 ('A', 'I') holds slot 2, which
  // gives ParseTable[1].
  return slot == 0 ? nullptr : &ParseTable[slot - 1];
}
