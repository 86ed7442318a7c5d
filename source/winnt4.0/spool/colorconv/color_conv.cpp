// The dispatch of parsed objects through the colour stages and the image stage.
#include "winnt4.0/spool/colorconv/color_conv.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/devmode/ddm_effective.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"
#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/addon/companion_library.h"
#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/colorconv/color_job.h"
#include "winnt4.0/spool/colorconv/image_stage1.h"
#include "winnt4.0/spool/colorconv/image_stage2.h"
#include "winnt4.0/spool/colorconv/object_colors.h"
#include "winnt4.0/spool/colorconv/page_color_mode.h"
#include "winnt4.0/spool/colorconv/road_object.h"

namespace {

constexpr DWORD kColorConvLanguageVersionItem = 0x200D;
constexpr DWORD kColorConvColorModeItem = 270;
constexpr DWORD kColorConvReadFailed = 0xFFFFFFFF;

// An object that will never reach the second stage: it goes back to the job's heap, if that still exists.
void Drop(SplJobContext* context, const SplColorJob& job, RoadObject& road) {
  if (!job.heapGone) KVTFreeObj(context, road.object);
}

// Rotation, then compression; the payload follows the turn and takes the coded data.
bool CompressImage(SplColorJob& job, RoadObject& road) {
  BYTE* p = road.object->Payload();
  const ImageLayout& l = *road.layout;
  const BYTE rotate = KvtU32(p + l.rotateFlag) != 0 ? 1 : 0;
  BYTE* data = road.color.data;
  DWORD result;
  if (l.placement == sizeof(ImagePlacement<SHORT>)) {
    ImagePlacement<SHORT> at;
    std::memcpy(&at, p, sizeof at);
    result = ImageComp_DrawImage(job.images, rotate, road.request, &data, at);
    std::memcpy(p, &at, sizeof at);
  } else {
    ImagePlacement<float> at;
    std::memcpy(&at, p, sizeof at);
    result = ImageComp_DrawImageF(job.images, rotate, road.request, &data, at);
    std::memcpy(p, &at, sizeof at);
  }
  return result != kCompFatal && ImageObject_Write(road, data);
}

// The image stage of an object that is no image: the job's start and end objects open and close it.
bool ImageStageMarks(SplJobContext* context, SplColorJob& job, WORD code) {
  switch (code) {
    case kvt::stream::KvtJobStart:
      return ImageComp_StartJob(job.images, resource_get_hInstance(), context->tempRoot);
    case kvt::stream::KvtEndJob:
      ImageComp_EndJob(job.images);
      return true;
    default:
      return true;
  }
}

// The image stage: images are compressed, other objects may open or close the stage.
bool ImageComp(SplJobContext* context, SplColorJob& job, RoadObject& road) {
  if (road.layout == nullptr) return ImageStageMarks(context, job, road.object->code);
  return !road.request.imageFlag || CompressImage(job, road);
}

// An object that is no image, outside an image-link run: its colours are converted in place and it
// goes straight to the cache, without a road.
bool PassPlain(SplJobContext* context, SplColorJob& job, KvtObject* object) {
  if (!ColorConv_ObjectColors(context, &job, object)) {
    if (!job.heapGone) KVTFreeObj(context, object);
    return false;
  }
  if (!ImageStageMarks(context, job, object->code)) {
    KVTFreeObj(context, object);
    return false;
  }
  return CGSPutObject(context, object) != FALSE;
}

// The second stage of every object; it takes the object, not the road.
bool Stage2(SplJobContext* context, SplColorJob* job, RoadObject& road) {
  bool ok = true;
  if (road.layout != nullptr && road.request.imageFlag) {
    DWORD colorMode = CoreDDM_GetValueEx(context->receivedDevmode, context->printerData, kColorConvColorModeItem, 0);
    // A job that sent no devmode has no colour settings to apply; with a devmode, a failed read fails.
    if (colorMode == kColorConvReadFailed && !Spl_JobHasDevmode(context)) colorMode = 0;
    const bool accepted = job->link != nullptr && job->link->accepted();
    ok = colorMode != kColorConvReadFailed && ColorConv_DrawImageStage2(job->params, accepted, colorMode, road.color);
  }
  ok = ok && ImageComp(context, *job, road);
  if (!ok) {
    KVTFreeObj(context, road.object);
    return false;
  }
  return CGSPutObject(context, road.object) != FALSE;
}

// The first stage of an image: coded data gives up the page's colour count; raw data is judged
// and converted with the white point and gamma or the second ICC profile.
bool ImageStage1(SplJobContext* context, SplColorJob& job, RoadObject& road) {
  ImageCompRequest& r = road.request;
  if (!r.imageFlag) return true;
  if (r.method != kCompMethodNone) {
    Spl_GiveUpPageColors(context);
    return true;
  }
  const LONG model = ImageObject_JudgedModel(r);
  // A gray image cannot make a page colour.
  if (model != kColorModelGray) {
    const ColorJudgeJob judgeJob = Spl_ColorJudgeJob(context);
    if (ColorJudge_JudgeObjectColor(job.judge, Spl_PageFewColor(context), &judgeJob, road.color.data, r.width,
                                    r.height, r.palette, r.paletteBytes / 3, model,
                                    static_cast<LONG>(r.bitsPerPixel)) != 0)
      return false;
  }
  ColorConv_DrawImageStage1Convert(job.params, road.color);
  return true;
}

std::u16string Library(HANDLE printer, WORD kind) { return Spl_CompanionName(printer, kind); }

bool StartJob(SplJobContext* context, SplColorJob& job) {
  ColorConv_ReadSettings(context->receivedDevmode, context->printerData, &job.settings);
  const std::u16string colorLibrary =
      job.settings.libraryMode != 0 ? Library(context->printer, kCompanionColorLibrary) : std::u16string();
  LPWSTR dataPath = colorLibrary.empty() ? nullptr : MakeDllFullPath(context->printer, kCompanionColorData);
  const ColorLibrarySource source{colorLibrary.c_str(), dataPath != nullptr ? dataPath : u""};
  const int created =
      ColorConv_CreateParam(&job.params, job.settings, resource_get_hInstance(), colorLibrary.empty() ? nullptr : &source);
  if (dataPath != nullptr) GlobalFree(dataPath);
  if (created != kColorParamOk) return false;
  if (job.judge == nullptr && ColorJudge_InitColorJudgeInfo(&job.judge) != 0) return false;

  DWORD version = CoreDDM_GetValueEx(context->receivedDevmode, context->printerData, kColorConvLanguageVersionItem, 0);
  if (version == kColorConvReadFailed) version = 0;
  if (version >= kPdlVersionCompressFonts) {
    const std::u16string name = Library(context->printer, kCompanionCompressLibrary);
    ImageComp_LoadCompressLibrary(job.images, version, name.empty() ? nullptr : name.c_str());
  } else {
    job.images.pdlVersion = version;
  }
  if (!ImageComp_StartJob(job.images, resource_get_hInstance(), context->tempRoot)) return false;

  SplColorJob* self = &job;
  // The queue holds objects of an image-link run; their roads were made for it and end with them.
  job.link.reset(new (std::nothrow) ImageLinkQueue(
      &job.params->library, job.settings.libraryMode,
      [context, self](ColorObject& color) {
        std::unique_ptr<RoadObject> road(&RoadObjectOf(color));
        return Stage2(context, self, *road);
      },
      [context, self](ColorObject& color) {
        std::unique_ptr<RoadObject> road(&RoadObjectOf(color));
        Drop(context, *self, *road);
      }));
  if (!job.link) return false;
  job.started = true;
  return true;
}

// The job's state, started on first use when start job did not come through here.
SplColorJob* StartedJob(SplJobContext* context) {
  SplColorJob* job = SplColorJob_Get(context);
  if (job == nullptr) return nullptr;
  if (!job->started && !StartJob(context, *job)) {
    SplColorJob_Drop(context);  // nothing half made stays behind
    return nullptr;
  }
  return job;
}

}  // namespace

BOOL SplImage_StartJob(SplJobContext* context) {
  if (context == nullptr) return FALSE;
  SplColorJob* job = SplColorJob_Get(context);
  if (job == nullptr) return FALSE;
  if (job->started) return TRUE;
  if (StartJob(context, *job)) return TRUE;
  SplColorJob_Drop(context);
  return FALSE;
}

void SplImage_DisposeJob(SplJobContext* context) {
  if (context != nullptr) SplColorJob_Drop(context);
}

void ColorConv_SettingsChanged(SplJobContext* context) {
  if (context == nullptr) return;
  if (SplColorJob* job = SplColorJob_Find(context)) job->objectItems = ObjectColorItems{};
}

BOOL ColorConv_ImageLink(SplJobContext* context, BOOL begin) {
  SplColorJob* job = StartedJob(context);
  if (job == nullptr) return FALSE;
  ColorObject marker;
  marker.code = begin ? kObjectImageLinkBegin : kObjectImageLinkEnd;
  return job->link->OvrSpool(marker) ? TRUE : FALSE;
}

BOOL ColorConv(SplJobContext* context, KvtObject* object) {
  SplColorJob* job = StartedJob(context);
  if (job != nullptr && !job->link->spooling() && FindImageLayout(object->code) == nullptr)
    return PassPlain(context, *job, object) ? TRUE : FALSE;
  // Outside an image-link run an object goes straight through on a road of this call; inside one the
  // queue may hold it, so its road is made to last.
  RoadObject passing;
  std::unique_ptr<RoadObject> held;
  if (job != nullptr && job->link->spooling()) held.reset(new (std::nothrow) RoadObject);
  if (job == nullptr || (job->link->spooling() && !held)) {
    KVTFreeObj(context, object);
    return FALSE;
  }
  RoadObject& road = held ? *held : passing;
  road.object = object;
  road.color.code = object->code;
  bool ok = true;
  if (ImageObject_Read(context, road)) {
    ok = ImageStage1(context, *job, road);
  } else {
    ok = ColorConv_ObjectColors(context, job, object);
  }
  if (!ok) {
    Drop(context, *job, road);
    return FALSE;
  }
  if (!held) return Stage2(context, job, road) ? TRUE : FALSE;
  return job->link->OvrSpool(held.release()->color) ? TRUE : FALSE;
}
