// Golden files: what a test makes, against what was looked at and stored under tests/. With
// KVT_UPDATE_GOLDEN set (scripts/update-goldens.sh) the made file is stored instead.
//
// A picture must match its golden one pixel for pixel: the platform draws the same picture every
// time on one set of fonts. A failure says how many pixels differ, where they lie and the first of
// them, and leaves the made picture and a picture of the differences (the golden one faded, the
// differing pixels red) under <build>/golden-failures/, at the golden one's path in the source tree.
// A text must match line for line; a failure lists the lines taken out and put in.
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace kvt::test {

bool UpdatingGoldens();

// The picture's RGB bytes; empty when the file is not a PNG.
std::vector<png_byte> ReadPng(const std::string& path, png_uint_32* width, png_uint_32* height = nullptr);

// Compare (or store) a made PNG picture or text file with its golden one.
void ExpectPictureLikeGolden(const std::string& made, const std::string& golden);
void ExpectTextLikeGolden(const std::string& made, const std::string& golden);

}  // namespace kvt::test
