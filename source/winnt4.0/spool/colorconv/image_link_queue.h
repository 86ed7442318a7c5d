// The image-link run of the outside colour library: between the markers FF FA and FF F9 the images
// teach the library its parameters, and they and every object between them are held back, in order,
// until the run ends; then each goes through the second stage.
//
// An object reaches this stage as a ColorObject, whose image (when it is one) is described by the
// compression request.
#pragma once

#include <deque>
#include <functional>

#include "platform/win/types.h"
#include "winnt4.0/spool/compress/image_comp.h"

struct ColorLibrary;

enum ColorObjectCode : WORD {
  kObjectOther = 0,
  kObjectImageLinkBegin = 0xFFFA,
  kObjectImageLinkEnd = 0xFFF9,
  // Object codes hold the first code byte in the low half.
  kObjectDrawImage = 'C' | ('Q' << 8),
  kObjectDrawImageF = 'C' | ('q' << 8),
};

struct ColorObject {
  WORD code = kObjectOther;
  ImageCompRequest* image = nullptr;  // CQ and Cq
  BYTE* data = nullptr;
  BYTE compression = kCompMethodNone;
  DWORD headerBytes = 0;  // the payload ahead of the pixels
};

// The page file must hold four times the image, rounded down to 4096, plus 4096 bytes.
bool CheckMemoryRequired(const ColorObject& object);

class ImageLinkQueue {
 public:
  // stage2: the second stage of one object (false fails it). library: the job's colour library
  // binding (may have no handle); mode: item 291. discard: an object that will never reach the
  // second stage (a flush failed before it, or the job ends with it held).
  ImageLinkQueue(ColorLibrary* library, DWORD mode, std::function<bool(ColorObject&)> stage2,
                 std::function<void(ColorObject&)> discard = {});
  ~ImageLinkQueue();
  ImageLinkQueue(const ImageLinkQueue&) = delete;
  ImageLinkQueue& operator=(const ImageLinkQueue&) = delete;

  // Takes the next object; false when the command fails.
  bool OvrSpool(ColorObject& object);
  bool spooling() const { return spooling_; }
  // The library accepted every step of the run so far: its parameters may convert the images.
  bool accepted() const { return accepted_; }

 private:
  void Begin();
  void Discard(ColorObject& object);
  bool End();
  bool Flush();
  bool HoldImage(ColorObject& object);
  // Ends the run: the held objects go first, then this one.
  bool StopAndPass(ColorObject& object);

  ColorLibrary* library_;
  DWORD mode_;
  std::function<bool(ColorObject&)> stage2_;
  std::function<void(ColorObject&)> discard_;
  bool spooling_ = false;
  bool accepted_ = false;
  std::deque<ColorObject*> held_;
};

// gray = 255 - ((28 B + 151 G + 77 R) / 256) for `pixels` B, G, R triples into one byte each.
void ColorToBlanceGray(const BYTE* bgr, BYTE* gray, DWORD pixels);
