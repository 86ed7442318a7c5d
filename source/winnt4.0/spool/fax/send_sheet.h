// The fax send sheet: kvtrender asks for it with FF E3 (an overlay of the user's form), FF E2 (the
// model's default form, ready device language copied unchanged) and FF E1 (the sheet's text lines in
// the device's fax font). kvtspool writes the objects straight into the job output. 0 or -1.
#pragma once

#include <string>
#include <vector>

#include "core/ddd/ddd_records.h"
#include "core/handle/cddd_handle.h"
#include "core/zolt/fax_cover_sheet.h"
#include "winnt4.0/render/devfont/kfm_reader.h"
#include "winnt4.0/spool/fax/sheet_objects.h"

#include "winnt4.0/spool/job/spl_job_context.h"

int jobOutput_SendsheetUserForm(SplJobContext* context);
int jobOutput_SendsheetDefault(SplJobContext* context);
int jobOutput_SendsheetString(SplJobContext* context);

// The file name of a path without its folder and extension ("C:\forms\Cover1.zfd" -> "Cover1").
std::u16string _cfax_GetFormname(const std::u16string& path);
// The default form's file name (device-description printer information 28); empty when the model
// names none, or names anything but a bare file name.
std::u16string _cfax_GetFaxFormname(SplJobContext* context);
// The default form's file in the driver directory opened for reading, or INVALID_HANDLE_VALUE.
HANDLE cfax_DefaultFaxFormHandle(SplJobContext* context);
// Copies the open default form into the output in blocks; 0, or -1 after a failed read or write.
int cfax_getDefaultFaxForm(SplJobContext* context, HANDLE file);
// The size of the overlay object of a user's form whose ANSI name has nameLength bytes.
size_t cfax_FaxFormSize(size_t nameLength);
// The overlay object of the user's form; 0, or -1.
int cfax_getFaxForm(const std::string& ansiName, std::vector<BYTE>* bytes);

// The records the cover-sheet line table is made from, read from the job's devmode; 0, or -1 for
// null arguments.
int faxctrl_GetLineKitInfo(SplJobContext* context, LineKitInfo* kit);
int faxctrl_GetCoverSheetInfo(SplJobContext* context, CoverSheetSource* source);

// A line of the sheet with its text in ANSI.
struct CfaxSheetLine {
  const CoverSheetLine* line;
  std::string ansi;
};
// The bytes the sheet's objects take: the opening objects, a font id and matrix wherever they change,
// each line's text.
size_t cfax_SendSheetStringSize(const std::vector<CfaxSheetLine>& lines);
// Writes the sheet's objects; false when a font cannot be read or a character has no width.
bool cfax_getSendSheetString(CfaxBuffer* b, CdddHandle* ddd, const std::vector<CfaxSheetLine>& lines, float resX,
                             float resY);
// The fax font of a line's font kind (printer information 27, element 1 for kind 2): its record,
// which the caller frees with ddd_Free, its metrics and the id sent to the device.
BOOL _cfax_bGetFontInfo(CdddHandle* ddd, SHORT kind, DddRecordHeader** record, kvt::render::KfmFontInfo* info,
                        WORD* id);
// The font matrix of a size in points at the job's resolution.
void _cfax_GetMatrix(float size, float resX, float resY, float matrix[6]);
// A character's advance in device units from its font width.
float _cfax_GetAvgWidth(LONG width, float size, float resX);
