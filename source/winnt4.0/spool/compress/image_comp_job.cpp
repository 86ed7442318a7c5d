/*
 * Holds the image resources of a job and runs each drawn image through rotation and then
 * compression. Start and end manage the temporary file and rotation handle, while the bi-level
 * library has its own load and free calls.
 */
#include "winnt4.0/spool/compress/image_comp_job.h"

#include "winnt4.0/spool/compress/compress_library.h"
#include "winnt4.0/spool/pixel/image/image_rotation.h"

namespace {

// Lends the job's resources to one request. At version 0x1010801 the library may be loaded for
// glyphs, yet images still get NULL.
void Bind(ImageCompJob& job, ImageCompRequest& request) {
  request.tempFile = job.tempFile ? &*job.tempFile : nullptr;
  // Fonts use the library from an earlier version than images do.
  request.compressLibrary = job.pdlVersion >= kPdlVersionCompressImages ? job.compressLibrary : nullptr;
}

}  // namespace

bool ImageComp_StartJob(ImageCompJob& job, HINSTANCE resourceInstance, LPCWSTR tempListRoot) {
  // A repeated start keeps the file record and rotation handle that already exist.
  if (!job.tempFile) job.tempFile.emplace(resourceInstance, tempListRoot);
  if (job.rotation == nullptr) job.rotation = imgrot_CreateHandle();
  return job.rotation != nullptr;
}

void ImageComp_EndJob(ImageCompJob& job) {
  if (job.tempFile) job.tempFile->CloseAndDelete();
  imgrot_DeleteHandle(job.rotation);
  job.rotation = nullptr;
}

void ImageComp_LoadCompressLibrary(ImageCompJob& job, DWORD pdlVersion, LPCWSTR name) {
  job.pdlVersion = pdlVersion;
  // A library already loaded is kept, although the version is still updated.
  if (job.compressLibrary == nullptr && pdlVersion >= kPdlVersionCompressFonts) {
    job.compressLibrary = Compress_LoadCompress32(name);
  }
}

LONG ImageComp_FreeCompressLibrary(ImageCompJob& job) {
  const LONG result = Compress_FreeCompress32(job.compressLibrary);
  // Clearing the pointer makes a second call answer 1 instead of freeing twice.
  job.compressLibrary = nullptr;
  return result;
}

DWORD ImageComp_DrawImage(ImageCompJob& job, BYTE rotateFlag, ImageCompRequest& request, BYTE** data,
                          ImagePlacement<SHORT>& placement) {
  Bind(job, request);
  *data = GetRotateImage(job.rotation, rotateFlag, request, *data, placement);
  // After a turn, *data and the request describe the turned image, so compression has to come
  // second.
  return ImageComp_CompressImageData(request, *data);
}

DWORD ImageComp_DrawImageF(ImageCompJob& job, BYTE rotateFlag, ImageCompRequest& request, BYTE** data,
                           ImagePlacement<float>& placement) {
  Bind(job, request);
  *data = GetRotateImageF(job.rotation, rotateFlag, request, *data, placement);
  return ImageComp_CompressImageData(request, *data);
}
