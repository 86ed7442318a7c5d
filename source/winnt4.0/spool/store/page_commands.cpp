/*
 * Sends a page's start, show, end and coordinate commands either to the device or into the page
 * store as typed blocks. The redirect functions choose by asking jobOutput_isStoring about the
 * command's own mask bit. The emit functions build the device bytes, and the replay in
 * page_storing.cpp calls them again for stored blocks, so a stored command takes the same output
 * path later. A change to what a block carries must be matched by ReplayBlock and ReplayStartPage
 * there.
 */
#include "winnt4.0/spool/store/page_commands.h"

#include <cstring>

#include "core/devmode/ddm_effective.h"
#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/emit/out_object.h"
#include "winnt4.0/spool/emit/page_objects.h"
#include "winnt4.0/spool/frame/job_comment_job.h"
#include "winnt4.0/spool/out/job_data.h"
#include "winnt4.0/spool/out/job_output.h"

namespace {

constexpr DWORD kLanguageVersionItem = 0x200D;
// These four bits lie inside the 0x3E mask that jobOutput_pageStoring_start accepts; a bit outside
// it could never be set.
constexpr DWORD kStoreStartPage = 0x04;
constexpr DWORD kStoreShowPage = 0x08;
constexpr DWORD kStoreEndPage = 0x10;
constexpr DWORD kStoreCoordinate = 0x20;
// ReplayStartPage copies the saved bytes back to the same offset, so the two must change together.
constexpr size_t kOutputPaperAt = 36;

// Writes the high byte first whatever the host order: 1.0f has the bits 3F800000 and goes out as
// 3F 80 00 00.
void PutFloat(BYTE* out, float value) {
  DWORD bits = 0;
  std::memcpy(&bits, &value, 4);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(bits >> (24 - 8 * i));
}

int WriteCode(SplJobContext* context, char first, char second) {
  const BYTE code[2] = {static_cast<BYTE>(first), static_cast<BYTE>(second)};
  return _PutData(context, code, 2) ? 0 : -1;
}

bool Writable(const SplJobContext* context) { return (context->pageCtrl.jobFlags & kOutputWritable) != 0; }

int StoreEmptyBlock(SplJobContext* context, WORD type) {
  return jobData_page_writeCmdBlock(context->jobData, type, 0, nullptr);
}

}  // namespace

int jobOutput_emit_startpage(SplJobContext* context, const PageStartArgs& args) {
  BYTE object[13] = {'E', 'c', args.colorMode, args.tray, args.paper};
  DWORD size = 5;
  // One nonzero size is enough to send both, so the object is either 5 or 13 bytes long.
  if (args.width != 0.0f || args.length != 0.0f) {
    PutFloat(object + 5, args.width);
    PutFloat(object + 9, args.length);
    size = 13;
  }
  if (!_PutData(context, object, size)) return -1;
  // The page direction follows where the device language knows it.
  const DWORD version = CoreDDM_GetValueEx(context->receivedDevmode, context->printerData, kLanguageVersionItem, 0);
  // 0xFFFFFFFF is excluded by name because, as the largest DWORD, it would pass the version
  // comparison.
  const bool directed = version != 0xFFFFFFFFu && version >= kPageDirectionVersion && args.direction >= 1 &&
                        args.direction <= 4;
  if (directed && parser_OutPaperDirection(context, args.direction) != 0) return -1;
  // A page without a comment record only loses its line in the job-information comment.
  zoltcmnt_setPageInfo(context);
  return 0;
}

int jobOutput_emit_showpage(SplJobContext* context) { return WriteCode(context, 'F', 'B'); }

int jobOutput_emit_endpage(SplJobContext* context) { return WriteCode(context, 'E', 'D'); }

int jobOutput_emit_coordinate(SplJobContext* context, const KvtXform& transform) {
  KvtObject* object = KVTAllocObj(context, sizeof(transform.m), kvt::stream::KvtCoordinate, OutObject);
  if (object == nullptr) return -1;
  BYTE* payload = object->Payload();
  // The floats are copied in memory order, not through PutFloat; m[4] lands at byte 16 of the 24.
  for (int i = 0; i < 6; ++i) std::memcpy(payload + 4 * i, &transform.m[i], 4);
  const BOOL ok = OutObject(context, object);
  KVTFreeObj(context, object);
  return ok ? 0 : -1;
}

int jobOutput_redirect_startpage(SplJobContext* context, const PageStartArgs& args) {
  if (!Writable(context)) return -1;
  if (!jobOutput_isStoring(context, kStoreStartPage)) return jobOutput_emit_startpage(context, args);
  // The context values are saved with the arguments because later commands may change them before
  // the page is replayed. Zeroing the struct keeps its unused fields defined in the store.
  StartPageParam param{};
  param.colorMode = args.colorMode;
  param.tray = args.tray;
  param.paper = args.paper;
  param.width = args.width;
  param.length = args.length;
  std::memcpy(param.outputPaper, reinterpret_cast<const BYTE*>(&context->layoutInfo) + kOutputPaperAt,
              sizeof(param.outputPaper));
  param.pageTray = context->pageCtrl.pageTray;
  param.colorModeArgument = context->pageCtrl.colorModeArgument;
  param.direction = args.direction;
  return jobData_page_writeCmdBlock(context->jobData, kBlockStartPage, sizeof(param), &param);
}

int jobOutput_redirect_showpage(SplJobContext* context) {
  if (!Writable(context)) return -1;
  return jobOutput_isStoring(context, kStoreShowPage) ? StoreEmptyBlock(context, kBlockShowPage)
                                                      : jobOutput_emit_showpage(context);
}

int jobOutput_redirect_endpage(SplJobContext* context) {
  if (!Writable(context)) return -1;
  return jobOutput_isStoring(context, kStoreEndPage) ? StoreEmptyBlock(context, kBlockEndPage)
                                                     : jobOutput_emit_endpage(context);
}

int jobOutput_redirect_setcoordinate(SplJobContext* context, const KvtXform& transform) {
  if (!jobOutput_isStoring(context, kStoreCoordinate)) return 0;
  // The store's 0 for success becomes 1 here, since 0 already tells the caller that the coordinate
  // was not taken.
  return jobData_page_writeCmdBlock(context->jobData, kBlockCoordinate, sizeof(transform.m), transform.m) == 0 ? 1
                                                                                                              : -1;
}
