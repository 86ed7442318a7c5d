/*
 * Turns a surface into the PDEV a drawing call may use, testing validity first because the stream
 * and job checks use that PDEV; of these three refusals only the first sets the last error here.
 */
#include "winnt4.0/render/ddi/drawing_gate.h"

#include "platform/engine/engine.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

Pdev* PassDrawingGate(SURFOBJ* surface) {
  Pdev* pdev = surface != nullptr ? PdevOf(surface->dhpdev) : nullptr;
  if (!bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (stream::StreamFailed(&pdev->stream)) return nullptr;
  if (jobCtrl_informStartDDI(pdev) != 0) return nullptr;
  return pdev;
}

BOOL RefuseMissingArgument() {
  EngSetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace kvt::render
