// Sheets kvtrender adds to a job without the application drawing them: white pages, the white back
// face of a two-sided sheet, insert sheets and the section break between sets. 0 or -1.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// Kinds of white-page question: a back face left by a tray change, a back face left at document end.
enum class WhitePageNeed { TrayChange = 0, DocumentEnd = 1 };

// Whether a white page is due in a two-sided job for the kind asked.
BOOL IsNeedInsertWhitePage(Pdev* pdev, WhitePageNeed kind);

// A whole white sheet side fed from the tray; the physical-page flag is left as it was found.
INT OutputWhitePage(Pdev* pdev, WORD tray);
// After a banner or insert sheet: a section break where the device knows one, else a white second
// face when the job is two-sided and the sheet's tray prints both faces.
INT OutputWhitePagePdl(Pdev* pdev, WORD tray);
// A section break where the device knows one; nothing before.
INT SkipNextSurfacePdl(Pdev* pdev);

// Ends the current sheet after its front face: the back face is stored as an empty page when all pages
// are stored (-1 without a storing run), else a white page when one is wanted or pages print in
// reverse order; then the counters advance as after a physical page. Nothing when no face is printed.
INT SkipBackfaceInDuplex(Pdev* pdev, BOOL whitePageWanted);

// The insert sheets due before the next sheet, each once, on the insert tray. With `stored` given, a
// page not stored yet (*stored FALSE) starts storing first when the job stores pages, so that the
// insert sheet goes with it; *stored then tells so.
INT OutputInsertSheet(Pdev* pdev, BOOL* stored = nullptr);

// The job's closing cover as a white page on the cover tray. From the current tray it follows a
// section break, or on devices without one the white back of a sheet whose front alone is printed.
INT OutputBackCover(Pdev* pdev);

}  // namespace kvt::render
