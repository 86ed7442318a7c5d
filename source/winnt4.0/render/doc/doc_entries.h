// Workers of the document and page entries.
#pragma once

#include "platform/engine/ddi_types.h"

namespace kvt::render {

BOOL DDI_DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
BOOL DDI_DrvStartPage(SURFOBJ* surface);
BOOL DDI_DrvSendPage(SURFOBJ* surface);
BOOL DDI_DrvEndDoc(SURFOBJ* surface, ULONG flags);

}  // namespace kvt::render
