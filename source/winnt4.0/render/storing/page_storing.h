// Page storing: pages that cannot be printed in the order the application draws them (poster tiles,
// automatic colour, all pages of a job with driver-made copies, reverse order or a registered form)
// are stored by kvtspool (FF F1 ... FF F0) and asked back (00 EE) with a placement, a colour mode and a
// tray. Every function refuses (-1, nothing written) when the job's mode or storing state does not
// fit. 0 or -1.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// Storing kinds (the store mask kvtspool applies).
constexpr DWORD kStoreKindPoster = 0x26;
constexpr DWORD kStoreKindBooklet = 0x3E;
constexpr DWORD kStoreKindAutoColor = 0x04;
constexpr DWORD kStoreKindAll = 0x06;

// Output flags of a replay.
constexpr DWORD kReplayWhole = 1;
constexpr DWORD kReplayTile = 9;
constexpr DWORD kReplayBookletFirstHalf = 9;
constexpr DWORD kReplayBookletSecondHalf = 14;
constexpr DWORD kReplayBookletLoneHalf = 15;

INT _storeAllPage_start(Pdev* pdev);
INT _storeAllPage_startPage(Pdev* pdev);
INT _storeAllPage_endPage(Pdev* pdev);
INT _storeAllPage_finish(Pdev* pdev);
INT _outputStoredPage_allPage(Pdev* pdev);
INT _poster_start(Pdev* pdev);
INT _poster_endPage(Pdev* pdev);
INT _outputStoredPage_forPosterWithPage(Pdev* pdev, WORD page);
// Booklets: the pages are stored and come back two to a sheet face in folding order, one booklet
// per run, or several cut by sheet count (type 1) or finished every threshold sheets (type 2).
INT _booklet_startBook(Pdev* pdev);
INT _booklet_startPage(Pdev* pdev);
INT _booklet_endPage(Pdev* pdev);
INT _booklet_finishBook(Pdev* pdev);
INT _outputStoredPage_forBooklet(Pdev* pdev);
// The faces of the booklet of stored pages first .. last.
INT _outputStoredPage_forBookletWithPage(Pdev* pdev, WORD first, WORD last);
INT _autoColor_start(Pdev* pdev);
INT _autoColor_endPage(Pdev* pdev);
INT _formRegister_finish(Pdev* pdev);
INT _outputStoredPage_forFormRegister(Pdev* pdev);
INT _pageStoring_dispose(Pdev* pdev);

// The physical page start's part: insert sheets and the storing the page needs.
INT StartPhysicalPageStoring(Pdev* pdev);
// The physical page end's part after the page is ended: reverse-order insert sheets and the end of a
// stored page.
INT EndPhysicalPageStoring(Pdev* pdev);
// Poster crop marks on the sheet, before it is shown.
INT DrawPosterCropMarks(Pdev* pdev);
// Document end with a storing run: the stored pages come out between the job header and footer.
INT FinishPageStoring(Pdev* pdev);

}  // namespace kvt::render
