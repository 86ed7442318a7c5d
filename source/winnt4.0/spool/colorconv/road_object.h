// One parsed object on its way through the colour stages: the queue sees its ColorObject, an image
// also carries the compression request read from its payload.
#pragma once

#include <type_traits>

#include "winnt4.0/spool/colorconv/image_link_queue.h"
#include "winnt4.0/spool/emit/out_image.h"

struct RoadObject {
  ColorObject color;  // first member: the queue hands it back
  ImageCompRequest request;
  KvtObject* object = nullptr;
  const ImageLayout* layout = nullptr;  // images only
};
static_assert(std::is_standard_layout_v<RoadObject>);

inline RoadObject& RoadObjectOf(ColorObject& color) { return *reinterpret_cast<RoadObject*>(&color); }

// Fills the request of an image object from its payload and the job's raster operation; false for
// an object that is not a draw-image object.
bool ImageObject_Read(const SplJobContext* context, RoadObject& road);
// After compression: writes the request (size, method, colour model, palette size, turned sizes)
// back into the payload, the data from `data` into the payload's image slot. False when the data
// no longer fits the slot.
bool ImageObject_Write(RoadObject& road, const BYTE* data);
// Bytes of one pixel of the colour model for the colour judgement: model 4 judged as colour,
// indexed models with their palette.
LONG ImageObject_JudgedModel(const ImageCompRequest& request);
