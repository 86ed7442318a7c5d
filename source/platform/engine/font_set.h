// The font set the platform sees: the pinned TrueType files of the families it draws with, each with
// the Debian package that installs it. A face is installed when its file is on the system; tests hide
// faces to play a system without them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace kvt::engine {

// One face of a pinned family.
struct PinnedFace {
  const char16_t* family;
  const char* folder;
  const char* file;
  const char* package;  // the Debian package that installs the file
  USHORT weight;        // 400 regular, 700 bold
  bool italic;
  BYTE charSet;         // 0 ANSI, 128 Shift-JIS
  BYTE pitchAndFamily;  // Windows' pitch (low bits: 1 fixed, 2 variable) and family nibble
};

// Every pinned face, installed or not, in the order matching prefers among equals.
std::span<const PinnedFace> PinnedFaces();

// The font file of a face.
std::string PathOf(const PinnedFace& face);

// The pinned faces whose files are on the system and not hidden, in the same order.
std::vector<const PinnedFace*> InstalledFaces();

// Changes whenever the installed faces may have changed (a face hidden or shown), so that caches of
// realized fonts know when to start again.
unsigned FontSetGeneration();

}  // namespace kvt::engine

namespace kvt::test {

// Hides the pinned faces whose file names (the last path part) are listed, as on a system without
// them; an empty list shows every face again.
void HideFontFiles(std::vector<std::string> fileNames);

}  // namespace kvt::test
