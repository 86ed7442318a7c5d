// The image stage of one job: its image temporary file and rotation handle live from start job (EA)
// to end job (EB); each drawn image is turned when asked, then compressed.
#pragma once

#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/compress/image_rotate_gate.h"
#include <optional>

#include "winnt4.0/spool/compress/job_image_temp_file.h"

struct ImgRotHandle;

struct ImageCompJob {
  std::optional<JobImageTempFile> tempFile;  // ready from start job, created on first use
  ImgRotHandle* rotation = nullptr;
  CompressLibrary* compressLibrary = nullptr;  // the job's bi-level library, NULL when not loaded
  DWORD pdlVersion = 0;                        // the job's device-language version
};

// EA: the image temporary file made ready on the job's temporary-file list; false when the rotation
// handle cannot be made.
bool ImageComp_StartJob(ImageCompJob& job, HINSTANCE resourceInstance, LPCWSTR tempListRoot);
// EB: closes and deletes the temporary file and deletes the rotation handle.
void ImageComp_EndJob(ImageCompJob& job);

// Device-language versions from which the bi-level library serves font bitmaps and images.
inline constexpr DWORD kPdlVersionCompressFonts = 0x1010801;
inline constexpr DWORD kPdlVersionCompressImages = 0x1010901;

// FF DC: loads the bi-level library `name` (a bare file name) when the job's device-language
// version is at least 0x1010801; a library that cannot be used is simply not loaded.
void ImageComp_LoadCompressLibrary(ImageCompJob& job, DWORD pdlVersion, LPCWSTR name);
// End job and abort: closes and frees the library; its answer to the close, or 1 when none was loaded.
LONG ImageComp_FreeCompressLibrary(ImageCompJob& job);

// CQ (16-bit placement) and Cq (float placement): turns the image when rotateFlag asks for it and it
// is large enough, then compresses it. *data becomes the buffer that now holds the image (the
// rotation handle's buffer after a turn). Results as ImageComp_CompressImageData.
DWORD ImageComp_DrawImage(ImageCompJob& job, BYTE rotateFlag, ImageCompRequest& request, BYTE** data,
                          ImagePlacement<SHORT>& placement);
DWORD ImageComp_DrawImageF(ImageCompJob& job, BYTE rotateFlag, ImageCompRequest& request, BYTE** data,
                           ImagePlacement<float>& placement);
