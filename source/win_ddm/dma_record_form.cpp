#include "win_ddm/dma_record_form.h"

#include "core/devmode/kvtdevmode.h"
#include "platform/win/memory.h"
#include "platform/win/system.h"

bool dma_DevmodeHoldsNonDevDat(const void* devmode) {
  // The question must not disturb the caller's last error: a foreign pointer is no failure here.
  const DWORD lastError = GetLastError();
  const SIZE_T blockSize = GlobalSize(const_cast<void*>(devmode));
  SetLastError(lastError);
  return blockSize == 0 || blockSize >= kDevmodeLongSize;
}
