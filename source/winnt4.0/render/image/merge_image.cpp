/*
 * Brackets successive plain copies of similar size between link-start and link-end commands. The
 * state in Pdev holds the open flag and the sizes that the next image is compared with.
 * CheckLinkImage must run before each image is written, and SendMergeImage before output that does
 * not belong to the run.
 */
#include "winnt4.0/render/image/merge_image.h"

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/image/image_xlate.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

constexpr DWORD kMergeImageKindRop3 = 2;
constexpr DWORD kMergeRopSourceCopy = 0xCC;

bool EndRun(Pdev* pdev, MergeImage* m) {
  if (m->runOpen == 0) return true;
  // Cleared before the write, so a failed end command is not sent again.
  m->runOpen = 0;
  return stream::pdl_ctrl_empty(&pdev->stream, stream::KvtLinkImageEnd) == 0;
}

}  // namespace

void EnableMergeImage(Pdev* pdev) { pdev->mergeImage = MergeImage{kCallNone, 0, 0, 0, 0, 0, 0}; }

MergeImage* MergeImageOf(Pdev* pdev) { return &pdev->mergeImage; }

BOOL CheckLinkImage(Pdev* pdev, SURFOBJ* source, const RECTL*, DWORD kind, DWORD operation, DWORD callKind,
                    LONG width, LONG height) {
  MergeImage* m = MergeImageOf(pdev);
  const ULONG bits = source != nullptr ? ConvertBpp(source->iBitmapFormat) : 0;
  if (bits < 16 || kind != kMergeImageKindRop3 || operation != kMergeRopSourceCopy) {
    *m = MergeImage{kCallNone, m->runOpen, 0, 0, 0, 0, 0};
    return EndRun(pdev, m);
  }
  const DWORD w = static_cast<DWORD>(width), h = static_cast<DWORD>(height);
  if (callKind == m->callKind && source->iBitmapFormat == m->format) {
    const auto eitherFirst = [&] {
      if (w != m->firstWidth && h != m->firstHeight) return false;
      m->width = w;
      m->height = h;
      return true;
    };
    bool continues;
    if (m->width != 0 && m->height != 0) {
      continues = w == m->width || h == m->height;
      // A zero marks a dimension that is no longer fixed: 100x20 followed by 100x30 leaves width
      // 100 and height 0. A later 80x20 still continues, because it matches the first height.
      if (w == m->width && h != m->height) m->height = 0;
      if (h == m->height && w != m->width) m->width = 0;
    } else if (m->width != 0) {
      continues = w == m->width || eitherFirst();
    } else if (m->height != 0) {
      continues = h == m->height || eitherFirst();
    } else {
      continues = eitherFirst();
    }
    if (continues && m->runOpen != 0) return TRUE;
  }
  // The open flag is carried over the reset so that EndRun closes the previous run first.
  const bool open = m->runOpen != 0;
  *m = MergeImage{callKind, 0, w, h, source->iBitmapFormat, w, h};
  m->runOpen = open ? 1 : 0;
  if (!EndRun(pdev, m)) return FALSE;
  if (stream::pdl_ctrl_empty(&pdev->stream, stream::KvtLinkImageStart) != 0) return FALSE;
  m->runOpen = 1;
  return TRUE;
}

BOOL SendMergeImage(Pdev* pdev) {
  MergeImage* m = MergeImageOf(pdev);
  m->callKind = kCallNone;
  return EndRun(pdev, m) ? TRUE : FALSE;
}

}  // namespace kvt::render
