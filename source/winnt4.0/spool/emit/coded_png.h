// PNG images an application sent through the rendering driver as they were coded: the device knows
// no PNG, so kvtspool decodes them to plain 24-bit images before colour conversion and compression.
#pragma once

#include "winnt4.0/spool/emit/out_image.h"
#include "winnt4.0/spool/parse/kvt_object.h"

// The coding byte of an application's PNG in a float-form image.
constexpr BYTE kCodedPng = 8;

// Whether the float-form image carries an application's PNG.
bool IsCodedPng(const ImageLayout& layout, const BYTE* payload);

// A new image object with the PNG's pixels (blue, green, red), or null when the PNG does not decode
// to the image's size, or when that size is more than the PNG's data could fill or more than the
// job's page holds at its resolution; the coded object is left to the caller.
KvtObject* DecodeCodedPng(SplJobContext* context, const ImageLayout& layout, const KvtObject* coded);
