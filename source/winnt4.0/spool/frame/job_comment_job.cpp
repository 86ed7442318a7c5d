/*
 * Ties the comment list to the job context, which owns it through jobComment. The list must be
 * created before pages are recorded, and a null pointer means there is none.
 */
#include "winnt4.0/spool/frame/job_comment_job.h"

#include "winnt4.0/spool/job/spl_job_context.h"

ZoltCommentRecords SplCommentRecords(const SplJobContext* context) {
  // Hands out pointers into the context, not copies, so the result must not outlive it.
  return {reinterpret_cast<const BYTE*>(&context->jobInfo), sizeof(context->jobInfo),
          reinterpret_cast<const BYTE*>(&context->layoutInfo), sizeof(context->layoutInfo),
          reinterpret_cast<const BYTE*>(&context->pageCtrl), sizeof(context->pageCtrl),
          context->faxInfo, kSplFaxInfoSize};
}

int zoltcmnt_initZOLTComment(SplJobContext* context) {
  if (context->jobComment == nullptr) context->jobComment = zoltcmnt_createList();
  return context->jobComment != nullptr ? 0 : -1;
}

int zoltcmnt_setPageInfo(SplJobContext* context) {
  if (context->jobComment == nullptr) return -1;
  return zoltcmnt_setPageInfo(context->jobComment, SplCommentRecords(context));
}

void zoltcmnt_endZOLTComment(SplJobContext* context) {
  if (context->jobComment != nullptr) IJ_lEnd(context->jobComment);
  // Cleared so that a second end does nothing and a later start creates a new list.
  context->jobComment = nullptr;
}
