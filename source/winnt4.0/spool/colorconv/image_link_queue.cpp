/*
 * Holds back the objects of an image-link run until the library has seen its images, then sends
 * them to the second stage in their order of arrival. Begin opens a run if the library agrees,
 * HoldImage shows it each image, and End or StopAndPass empties the queue through Flush. Outside a
 * run an object goes straight to the second stage. The queue keeps pointers only, so a held object
 * must outlive its stay.
 */
#include "winnt4.0/spool/colorconv/image_link_queue.h"

#include <new>

#include "platform/win/win32.h"
#include "winnt4.0/spool/colorconv/color_library.h"

namespace {
constexpr uint64_t kPageFileSlack = 4096;
}  // namespace

bool CheckMemoryRequired(const ColorObject& object) {
  const ImageCompRequest* image = object.image;
  const uint64_t bytes = (image != nullptr ? uint64_t{image->byteCount} + image->paletteBytes : 0) + object.headerBytes + 4;
  // For 3000 bytes: 12000 rounds down to 8192, and 4096 more gives 12288.
  const uint64_t needed = (bytes * 4) / kPageFileSlack * kPageFileSlack + kPageFileSlack;
  MEMORYSTATUS status = {};
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  return status.dwAvailPageFile >= needed;
}

ImageLinkQueue::ImageLinkQueue(ColorLibrary* library, DWORD mode, std::function<bool(ColorObject&)> stage2,
                               std::function<void(ColorObject&)> discard)
    : library_(library), mode_(mode), stage2_(std::move(stage2)), discard_(std::move(discard)) {}

ImageLinkQueue::~ImageLinkQueue() {
  for (ColorObject* object : held_) Discard(*object);
}

void ImageLinkQueue::Discard(ColorObject& object) {
  if (discard_) discard_(object);
}

// Objects still held are given up here, not converted. If the library is absent or refuses, both
// flags stay false and the objects that follow pass straight through.
void ImageLinkQueue::Begin() {
  spooling_ = accepted_ = false;
  for (ColorObject* object : held_) Discard(*object);
  held_.clear();
  if (mode_ != 0 && library_ != nullptr && library_->handle != nullptr && library_->begin != nullptr &&
      library_->begin(library_->handle, static_cast<BYTE>(mode_ & 0xFF)) == kOvrOk) {
    spooling_ = accepted_ = true;
  }
}

// After the first failure the remaining objects are discarded. The one that failed has already
// reached the second stage, so it is not given to the discard callback.
bool ImageLinkQueue::Flush() {
  bool ok = true;
  while (!held_.empty()) {
    ColorObject* object = held_.front();
    held_.pop_front();
    if (!ok) {
      Discard(*object);
    } else if (!stage2_(*object)) {
      ok = false;
    }
  }
  if (!ok) spooling_ = false;
  return ok;
}

bool ImageLinkQueue::End() {
  if (!spooling_) return true;
  // The library must finish learning before the flush, because accepted() tells whether its
  // parameters may convert the held images; its parameters are removed only after the flush.
  if (accepted_ && library_->end(library_->handle) != kOvrOk) accepted_ = false;
  const bool ok = Flush();
  library_->remove(library_->handle);
  spooling_ = accepted_ = false;
  return ok;
}

bool ImageLinkQueue::StopAndPass(ColorObject& object) {
  const bool flushed = Flush();
  spooling_ = false;
  if (!flushed) {
    Discard(object);
    return false;
  }
  return stage2_(object);
}

bool ImageLinkQueue::HoldImage(ColorObject& object) {
  const ImageCompRequest& image = *object.image;
  if (accepted_) {
    accepted_ = image.colorModel == kColorModelRgb && image.bitsPerPixel == 24 &&
                library_->create(library_->handle, object.data, image.width, image.height) == kOvrOk;
  }
  if (accepted_ && CheckMemoryRequired(object)) {
    try {
      held_.push_back(&object);
      return true;
    } catch (const std::bad_alloc&) {
    }
  }
  // Without the library's word or the memory to hold it, the run ends here.
  return StopAndPass(object);
}

bool ImageLinkQueue::OvrSpool(ColorObject& object) {
  switch (object.code) {
    case kObjectImageLinkBegin:
      // Closing an open run first sends its objects on; Begin alone would discard them.
      End();
      Begin();
      return true;
    case kObjectImageLinkEnd:
      return End();
    default:
      break;
  }
  if (!spooling_) return stage2_(object);
  if (object.image != nullptr && (object.code == kObjectDrawImage || object.code == kObjectDrawImageF)) {
    return HoldImage(object);
  }
  try {
    held_.push_back(&object);
    return true;
  } catch (const std::bad_alloc&) {
    return StopAndPass(object);
  }
}

// The weights add up to 256, so white gives 0 and black 255; pure red gives 255 - 19635 / 256 =
// 179. Output byte i never lies beyond triple i, so both pointers may name the same buffer.
void ColorToBlanceGray(const BYTE* bgr, BYTE* gray, DWORD pixels) {
  for (DWORD i = 0; i < pixels; ++i) {
    const DWORD b = bgr[i * 3], g = bgr[i * 3 + 1], r = bgr[i * 3 + 2];
    gray[i] = static_cast<BYTE>(255 - (28 * b + 151 * g + 77 * r) / 256);
  }
}
