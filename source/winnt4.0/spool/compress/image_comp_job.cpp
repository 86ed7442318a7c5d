#include "winnt4.0/spool/compress/image_comp_job.h"

#include "winnt4.0/spool/pixel/image/image_rotation.h"

namespace {

void Bind(ImageCompJob& job, ImageCompRequest& request) {
  request.tempFile = job.tempFile ? &*job.tempFile : nullptr;
  request.compressLibrary = job.compressLibrary;
}

}  // namespace

bool ImageComp_StartJob(ImageCompJob& job, HINSTANCE resourceInstance, LPCWSTR tempListRoot) {
  if (!job.tempFile) job.tempFile.emplace(resourceInstance, tempListRoot);
  if (job.rotation == nullptr) job.rotation = imgrot_CreateHandle();
  return job.rotation != nullptr;
}

void ImageComp_EndJob(ImageCompJob& job) {
  if (job.tempFile) job.tempFile->CloseAndDelete();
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
