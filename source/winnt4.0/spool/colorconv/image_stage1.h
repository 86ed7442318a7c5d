// The first colour stage of a drawn image: raw pixels (or the palette of an indexed image) are
// converted in place with the white point and gamma, or else with ICC profile 2. The colour
// judgement of the image comes before this and is the caller's.
#pragma once

#include "winnt4.0/spool/colorconv/image_link_queue.h"

struct ColorParamBlock;

// False when the data is already coded (nothing converted: the page's colour mode must become colour).
bool ColorConv_DrawImageStage1Convert(const ColorParamBlock* block, ColorObject& object);
