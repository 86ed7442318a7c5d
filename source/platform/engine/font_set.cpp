/*
 * Holds the fixed table of fonts the engine may use and reports which of them can be had now. A
 * face counts as installed when its file was readable at the first look and its file name is not
 * on the hidden list. Tests replace that list through HideFontFiles, which also raises a
 * generation number, so that code holding results derived from the installed faces can notice the
 * change. The table itself never changes, so pointers to its entries remain valid throughout the
 * run.
 */
#include "platform/engine/font_set.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/win/sandbox.h"

namespace kvt::engine {
namespace {

// The folders must end in a slash, because PathOf joins folder and file with nothing between them.
constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kIpaGothicFolder = "/usr/share/fonts/opentype/ipafont-gothic/";

constexpr const char* kLiberation = "fonts-liberation2";
constexpr const char* kDejaVuCore = "fonts-dejavu-core";
constexpr const char* kDejaVuExtra = "fonts-dejavu-extra";
constexpr const char* kIpaGothic = "fonts-ipafont-gothic";

// The low bits hold the pitch and the high four the family kind, which the face matching separates
// with the masks 0x03 and 0xF0: 0x31 is kind 0x30 with pitch 1.
constexpr BYTE kSwissVariable = 0x22, kRomanVariable = 0x12, kModernFixed = 0x31;
constexpr BYTE kAnsi = 0, kShiftJis = 128;
constexpr USHORT kRegular = 400, kBold = 700;

// Order matters. The matcher takes the character set, pitch and kind of a family from its first
// row, so the rows of one family must agree on them, and when two faces are equally near the
// earlier row wins.
const PinnedFace kPinnedFaces[] = {
    {u"Liberation Sans", kLiberationFolder, "LiberationSans-Regular.ttf", kLiberation, kRegular, false, kAnsi, kSwissVariable},
    {u"Liberation Sans", kLiberationFolder, "LiberationSans-Bold.ttf", kLiberation, kBold, false, kAnsi, kSwissVariable},
    {u"Liberation Sans", kLiberationFolder, "LiberationSans-Italic.ttf", kLiberation, kRegular, true, kAnsi, kSwissVariable},
    {u"Liberation Sans", kLiberationFolder, "LiberationSans-BoldItalic.ttf", kLiberation, kBold, true, kAnsi, kSwissVariable},
    {u"Liberation Serif", kLiberationFolder, "LiberationSerif-Regular.ttf", kLiberation, kRegular, false, kAnsi, kRomanVariable},
    {u"Liberation Serif", kLiberationFolder, "LiberationSerif-Bold.ttf", kLiberation, kBold, false, kAnsi, kRomanVariable},
    {u"Liberation Serif", kLiberationFolder, "LiberationSerif-Italic.ttf", kLiberation, kRegular, true, kAnsi, kRomanVariable},
    {u"Liberation Serif", kLiberationFolder, "LiberationSerif-BoldItalic.ttf", kLiberation, kBold, true, kAnsi, kRomanVariable},
    {u"Liberation Mono", kLiberationFolder, "LiberationMono-Regular.ttf", kLiberation, kRegular, false, kAnsi, kModernFixed},
    {u"Liberation Mono", kLiberationFolder, "LiberationMono-Bold.ttf", kLiberation, kBold, false, kAnsi, kModernFixed},
    {u"Liberation Mono", kLiberationFolder, "LiberationMono-Italic.ttf", kLiberation, kRegular, true, kAnsi, kModernFixed},
    {u"Liberation Mono", kLiberationFolder, "LiberationMono-BoldItalic.ttf", kLiberation, kBold, true, kAnsi, kModernFixed},
    {u"DejaVu Sans", kDejaVuFolder, "DejaVuSans.ttf", kDejaVuCore, kRegular, false, kAnsi, kSwissVariable},
    {u"DejaVu Sans", kDejaVuFolder, "DejaVuSans-Bold.ttf", kDejaVuCore, kBold, false, kAnsi, kSwissVariable},
    {u"DejaVu Sans", kDejaVuFolder, "DejaVuSans-Oblique.ttf", kDejaVuExtra, kRegular, true, kAnsi, kSwissVariable},
    {u"DejaVu Sans", kDejaVuFolder, "DejaVuSans-BoldOblique.ttf", kDejaVuExtra, kBold, true, kAnsi, kSwissVariable},
    {u"DejaVu Serif", kDejaVuFolder, "DejaVuSerif.ttf", kDejaVuCore, kRegular, false, kAnsi, kRomanVariable},
    {u"DejaVu Serif", kDejaVuFolder, "DejaVuSerif-Bold.ttf", kDejaVuCore, kBold, false, kAnsi, kRomanVariable},
    {u"DejaVu Serif", kDejaVuFolder, "DejaVuSerif-Italic.ttf", kDejaVuExtra, kRegular, true, kAnsi, kRomanVariable},
    {u"DejaVu Serif", kDejaVuFolder, "DejaVuSerif-BoldItalic.ttf", kDejaVuExtra, kBold, true, kAnsi, kRomanVariable},
    {u"DejaVu Sans Mono", kDejaVuFolder, "DejaVuSansMono.ttf", kDejaVuCore, kRegular, false, kAnsi, kModernFixed},
    {u"DejaVu Sans Mono", kDejaVuFolder, "DejaVuSansMono-Bold.ttf", kDejaVuCore, kBold, false, kAnsi, kModernFixed},
    {u"DejaVu Sans Mono", kDejaVuFolder, "DejaVuSansMono-Oblique.ttf", kDejaVuExtra, kRegular, true, kAnsi, kModernFixed},
    {u"DejaVu Sans Mono", kDejaVuFolder, "DejaVuSansMono-BoldOblique.ttf", kDejaVuExtra, kBold, true, kAnsi, kModernFixed},
    {u"IPAGothic", kIpaGothicFolder, "ipag.ttf", kIpaGothic, kRegular, false, kShiftJis, kModernFixed},
    {u"IPAPGothic", kIpaGothicFolder, "ipagp.ttf", kIpaGothic, kRegular, false, kShiftJis, kSwissVariable},
};

// Guards g_hidden. The generation is atomic so that it can be read without taking this lock.
std::mutex g_lock;
std::vector<std::string> g_hidden;
std::atomic<unsigned> g_generation{0};

// Which pinned files are on the system, looked at once: packages do not come and go during a run.
const std::vector<bool>& OnSystem() {
  // Filled once, on first use, with one entry per row of kPinnedFaces in the same order, so that
  // both can be read with the same index. A font installed later in the run goes unnoticed.
  static const std::vector<bool> present = [] {
    std::vector<bool> found;
    for (const PinnedFace& face : kPinnedFaces) found.push_back(access(PathOf(face).c_str(), R_OK) == 0);
    return found;
  }();
  return present;
}

// A plain function without arguments for the sandbox's reset hook; it empties the hidden list so
// that one test's hidden fonts do not carry over past a reset.
void ShowAll() { kvt::test::HideFontFiles({}); }

}  // namespace

std::span<const PinnedFace> PinnedFaces() { return kPinnedFaces; }

std::string PathOf(const PinnedFace& face) { return std::string(face.folder) + face.file; }

// Builds a new list on each call, in table order. The list is a snapshot: hiding a file later does
// not alter it, though its pointers stay valid.
std::vector<const PinnedFace*> InstalledFaces() {
  // Fetched before the lock is taken, so the first call's file checks do not hold up other users
  // of the hidden list.
  const std::vector<bool>& present = OnSystem();
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<const PinnedFace*> faces;
  for (size_t i = 0; i < std::size(kPinnedFaces); ++i) {
    const PinnedFace& face = kPinnedFaces[i];
    // Hidden names are compared exactly with the bare file name, such as ipag.ttf; a full path
    // would match nothing.
    if (present[i] && std::find(g_hidden.begin(), g_hidden.end(), face.file) == g_hidden.end())
      faces.push_back(&face);
  }
  return faces;
}

// Remember this number along with anything computed from InstalledFaces and compute it again once
// the number differs.
unsigned FontSetGeneration() { return g_generation.load(); }

}  // namespace kvt::engine

namespace kvt::test {

// Replaces the hidden list instead of adding to it, so an empty list shows every font on the
// system again.
void HideFontFiles(std::vector<std::string> fileNames) {
  // The static's initializer runs once, so the reset hook is registered on the first call only,
  // however often tests hide fonts.
  static const bool hooked = (kvt::sandbox::OnReset(&kvt::engine::ShowAll), true);
  (void)hooked;
  std::lock_guard<std::mutex> hold(kvt::engine::g_lock);
  kvt::engine::g_hidden = std::move(fileNames);
  // Raised after the new list is in place and under the same lock, so a caller that sees the new
  // number and then asks for the faces gets the new list. It rises even if the list is the same as
  // before.
  ++kvt::engine::g_generation;
}

}  // namespace kvt::test
