// The colour and image road of a spooled job, as the parser drives it:
//   FF DC (start job)            SplImage_StartJob: colour settings and parameters, colour judgement,
//                                bi-level library, image temporary file and rotation handle.
//   every parsed object          ColorConv instead of CGSPutObject: colour conversion, the image-link
//                                queue, image compression, then CGSPutObject (which takes the object).
//   FF FC / printer data         ColorConv_SettingsChanged: the items objects' colours use are read anew.
//   FF FA / FF F9                ColorConv_ImageLink: begin and end of an image-link run.
//   end job, disable, abort, and before the job's heap is destroyed
//                                SplImage_DisposeJob: everything above is freed.
// The parser's image handler (ParseDrawImage) already goes through ColorConv.
#pragma once

#include "winnt4.0/spool/parse/kvt_object.h"

// 0 when the job's settings cannot be used (the user cancelled the ICC warning, no memory).
BOOL SplImage_StartJob(SplJobContext* context);
// Takes the object in every case; non-zero for success.
BOOL ColorConv(SplJobContext* context, KvtObject* object);
// FF FA (begin TRUE) starts a run; FF F9 (begin FALSE) ends it and the held objects go out in order.
BOOL ColorConv_ImageLink(SplJobContext* context, BOOL begin);
void SplImage_DisposeJob(SplJobContext* context);
// A new devmode or printer data: the colour settings items are read again at the next object.
void ColorConv_SettingsChanged(SplJobContext* context);
