// The storing run that page storing and booklets share: its set-up, the start of a stored page with the
// paper it keeps, and the job's layout with that paper when the page comes back.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

struct Pdev;

namespace storing {

constexpr WORD kNoPage = 0xFFFF;
constexpr WORD kPagesPerJobRun = 80;  // booklet and store-all

// The page the physical page count has reached: the number the next stored page gets.
WORD CurrentPage(Pdev* pdev);
bool RunActive(Pdev* pdev);
bool PageStored(Pdev* pdev);
bool StoresAll(Pdev* pdev);
bool Poster(Pdev* pdev);
bool Booklet(Pdev* pdev);
bool Reverse(Pdev* pdev);

// FF F2 at the current page for `pages` pages, with room for their papers in the job data channel.
INT SetUpRun(Pdev* pdev, WORD pages);
// FF F1 for the current page, which keeps its paper in the job data channel.
INT StartStoredPage(Pdev* pdev, DWORD kind);
// The layout `page` was drawn with: the job's, with the page's own input paper.
INT StoredLayout(Pdev* pdev, WORD page, stream::LayoutInfo* layout);

}  // namespace storing
}  // namespace kvt::render
