#include "winnt4.0/spool/compress/image_comp_job.h"

#include "winnt4.0/spool/pixel/image/image_rotation.h"

namespace {

void Bind(ImageCompJob& job, ImageCompRequest& request) {
  request.tempFile = &job.tempFile;
  request.compressLibrary = job.compressLibrary;
}

}  // namespace

bool ImageComp_StartJob(ImageCompJob& job) {
  if (job.rotation == nullptr) job.rotation = imgrot_CreateHandle();
  return job.rotation != nullptr;
}

void ImageComp_EndJob(ImageCompJob& job) {
  job.tempFile.CloseAndDelete();
  imgrot_DeleteHandle(job.rotation);
  job.rotation = nullptr;
}

DWORD ImageComp_DrawImage(ImageCompJob& job, BYTE rotateFlag, ImageCompRequest& request, BYTE** data,
                          ImagePlacement<SHORT>& placement) {
  Bind(job, request);
  *data = GetRotateImage(job.rotation, rotateFlag, request, *data, placement);
  return ImageComp_CompressImageData(request, *data);
}

DWORD ImageComp_DrawImageF(ImageCompJob& job, BYTE rotateFlag, ImageCompRequest& request, BYTE** data,
                           ImagePlacement<float>& placement) {
  Bind(job, request);
  *data = GetRotateImageF(job.rotation, rotateFlag, request, *data, placement);
  return ImageComp_CompressImageData(request, *data);
}
