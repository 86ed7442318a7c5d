// The second colour stage of a drawn image: the colour library's conversion (inside an accepted
// image-link run), the image LCC, and gray output for monochrome jobs. Image compression follows.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/spool/colorconv/image_link_queue.h"

struct ColorParamBlock;

// False fails the image: the library refused, or the work buffer could not be had.
bool ColorConv_DrawImageStage2(const ColorParamBlock* block, bool accepted, DWORD colorMode, ColorObject& object);
