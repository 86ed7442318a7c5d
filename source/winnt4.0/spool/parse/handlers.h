// The handlers of the dispatch table.
#pragma once

#include "winnt4.0/spool/parse/parser.h"

// Drawing and state commands: payload checked against its layout, then one object to the output.
BOOL ParseObject(SplJobContext* context, const KvtCommandHeader* header);
// FF FD: the geometry transform, written as Aa.
BOOL ParseGeoXform(SplJobContext* context, const KvtCommandHeader* header);
// FC and EF: the two code bytes at once.
BOOL ParseCodeOnly(SplJobContext* context, const KvtCommandHeader* header);
// Commands accepted without a payload and without output (EG, the image-link bracket).
BOOL ParseNothing(SplJobContext* context, const KvtCommandHeader* header);
// FF FE: the payload is read and dropped.
BOOL ParsePaperSize(SplJobContext* context, const KvtCommandHeader* header);
// FF FA and FF F9: an image-link run begins / ends in colour conversion; nothing is written.
BOOL ParseImageLinkBegin(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParseImageLinkEnd(SplJobContext* context, const KvtCommandHeader* header);

BOOL ParseDevMode(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParseSetDocName(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParsePrinterData(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParseBeginStamp(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParseEndStamp(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_enable(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_disable(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_open(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_close(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_pageStoring_init(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_pageStoring_start(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_pageStoring_stop(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_pageStoring_dispose(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_output_aStoredPage(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_form_spool_on(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_form_spool_off(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_ChangeToTmpFile(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_StopToTmpFile(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_startjob(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_SetColorMode(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_startpage(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_setcoordinate(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_showpage(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_endpage(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_SetFaxInfo(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_SetSheetPaper(SplJobContext* context, const KvtCommandHeader* header);
// The fax road: address block and destination, the destinations' files, the send sheet.
BOOL Parse_ctrl_CreateAddressInfo(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_GetAddressInfo(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_openPrinter(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_closeFaxHeader(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_closePrinter(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_SendsheetUserForm(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_SendsheetDefault(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_SendsheetString(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_ctrl_setJCLHeaders(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParseJobInfo(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParseLayoutInfo(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParsePageCtrl(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_SetTMData(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_SetExtTMData(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_SetClientData(SplJobContext* context, const KvtCommandHeader* header);
BOOL Parse_SetJCIDs(SplJobContext* context, const KvtCommandHeader* header);

// FF ED: a float rounded to one decimal, the way the device expects page sizes; false for a value
// that is not finite or too large to round (about 21.4 million either way).
bool RoundPageDimension(float value, float* rounded);
