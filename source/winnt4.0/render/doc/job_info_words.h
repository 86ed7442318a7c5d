// JobInfo words that only pass the job's settings on to kvtspool's framing and job-information comment:
// colour judgement and few-colour printing, header and footer, the finishing words and the deferred
// job header.
#pragma once

#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

struct Pdev;

// +16 colour judgement and +20/+24/+28 few-colour printing (only with the automatic colour mode);
// false for a few-colour selection the device does not know.
bool FillColorWords(Pdev* pdev, stream::JobInfo& job);

// +136 header/footer and +140 the positions of its six fields (-1 for a field not printed).
void FillHeaderFooterWords(Pdev* pdev, stream::JobInfo& job);

// +152, +156, +158, +184, +208 to +216 and +224: the words kvtspool reads for the frame and the comment.
void FillFinishingWords(Pdev* pdev, stream::JobInfo& job);

// +36: the job header waits for the document end when the job makes something first (a booklet cover,
// a hidden-mark copy or a registered form).
void FillDeferredHeaderWord(stream::JobInfo& job);

}  // namespace kvt::render
