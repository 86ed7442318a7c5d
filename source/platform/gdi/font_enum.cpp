#include "platform/gdi/font_enum.h"

#include "platform/gdi/gdi.h"

#include "platform/win/sandbox.h"
#include "platform/win/wstring.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include "platform/engine/face_aliases.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

using kvt::test::FontFace;

std::optional<std::vector<FontFace>> g_testFaces;
std::mutex g_lock;

std::u16string FromUtf8(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    char32_t c = *p;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    ++p;
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The few fontconfig calls used, bound at run time so that the platform library does not need it.
struct FontConfig {
  decltype(&FcInitLoadConfigAndFonts) initLoad = nullptr;
  decltype(&FcPatternCreate) patternCreate = nullptr;
  decltype(&FcPatternDestroy) patternDestroy = nullptr;
  decltype(&FcObjectSetCreate) objectSetCreate = nullptr;
  decltype(&FcObjectSetAdd) objectSetAdd = nullptr;
  decltype(&FcObjectSetDestroy) objectSetDestroy = nullptr;
  decltype(&FcFontList) fontList = nullptr;
  decltype(&FcFontSetDestroy) fontSetDestroy = nullptr;
  decltype(&FcPatternGetString) getString = nullptr;
  decltype(&FcConfigDestroy) configDestroy = nullptr;
  bool ok = false;
};

const FontConfig& Library() {
  static FontConfig fc = [] {
    FontConfig f;
    void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return f;
    auto bind = [lib](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
      return slot != nullptr;
    };
    f.ok = bind(f.initLoad, "FcInitLoadConfigAndFonts") && bind(f.patternCreate, "FcPatternCreate") &&
           bind(f.patternDestroy, "FcPatternDestroy") && bind(f.objectSetCreate, "FcObjectSetCreate") &&
           bind(f.objectSetAdd, "FcObjectSetAdd") && bind(f.objectSetDestroy, "FcObjectSetDestroy") &&
           bind(f.fontList, "FcFontList") && bind(f.fontSetDestroy, "FcFontSetDestroy") &&
           bind(f.getString, "FcPatternGetString") && bind(f.configDestroy, "FcConfigDestroy");
    return f;
  }();
  return fc;
}

// The Windows core faces are listed as Windows lists them when the metric-compatible family that
// draws them here is installed, so that settings naming them find their font.
void AddWindowsCoreFaces(std::vector<FontFace>& faces) {
  static constexpr const char16_t* kCoreFaces[] = {u"Arial", u"Times New Roman", u"Courier New"};
  for (const char16_t* windowsFace : kCoreFaces) {
    const char16_t* family = kvt::engine::FaceAliasFamily(windowsFace, kvt::engine::FaceAliasUse::kPrinting);
    const auto listed = [&](std::u16string_view name) {
      return std::any_of(faces.begin(), faces.end(), [&](const FontFace& f) { return f.family == name; });
    };
    if (family == nullptr || listed(windowsFace) || !listed(family)) continue;
    faces.push_back({windowsFace, u"Regular", windowsFace, true});
  }
}

std::vector<FontFace> SystemFaces() {
  std::vector<FontFace> faces;
  const FontConfig& fc = Library();
  if (!fc.ok) return faces;
  FcConfig* config = fc.initLoad();
  if (config == nullptr) return faces;
  FcPattern* all = fc.patternCreate();
  FcObjectSet* wanted = fc.objectSetCreate();
  for (const char* object : {FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FONTFORMAT}) fc.objectSetAdd(wanted, object);
  if (FcFontSet* set = fc.fontList(config, all, wanted); set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8 *family = nullptr, *style = nullptr, *full = nullptr, *format = nullptr;
      if (fc.getString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
      FontFace face;
      face.family = FromUtf8(reinterpret_cast<const char*>(family));
      if (fc.getString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch) {
        face.style = FromUtf8(reinterpret_cast<const char*>(style));
      }
      face.fullName = fc.getString(set->fonts[i], FC_FULLNAME, 0, &full) == FcResultMatch
                          ? FromUtf8(reinterpret_cast<const char*>(full))
                          : face.family + (face.style.empty() ? u"" : u" " + face.style);
      face.trueType = fc.getString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                      std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0;
      faces.push_back(std::move(face));
    }
    fc.fontSetDestroy(set);
  }
  fc.objectSetDestroy(wanted);
  fc.patternDestroy(all);
  fc.configDestroy(config);
  AddWindowsCoreFaces(faces);
  return faces;
}

void CopyName(WCHAR* out, size_t room, const std::u16string& name) {
  std::memset(out, 0, room * sizeof(WCHAR));
  name.copy(out, std::min(name.size(), room - 1));
}

bool SameFamily(const std::u16string& a, LPCWSTR b) { return lstrcmpiW(a.c_str(), b) == 0; }

void ResetTestFaces() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_testFaces.reset();
}

}  // namespace

namespace kvt::test {

void SetFontList(std::optional<std::vector<FontFace>> faces) {
  static const bool hooked = (kvt::sandbox::OnReset(&ResetTestFaces), true);
  (void)hooked;
  std::lock_guard<std::mutex> hold(g_lock);
  g_testFaces = std::move(faces);
}

}  // namespace kvt::test

extern "C" int WINAPI EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM data) {
  const DWORD kind = GetObjectType(dc);
  if (proc == nullptr || (kind != OBJ_DC && kind != OBJ_MEMDC)) return 0;
  std::vector<FontFace> faces;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_testFaces) faces = *g_testFaces;
  }
  if (faces.empty() && !g_testFaces) faces = SystemFaces();
  std::unordered_set<std::u16string> familiesSeen;
  int answer = 1;
  for (const FontFace& face : faces) {
    if (family != nullptr && *family != u'\0') {
      if (!SameFamily(face.family, family)) continue;
    } else {
      // One call per family: its first face stands for it.
      if (!familiesSeen.insert(face.family).second) continue;
    }
    ENUMLOGFONTW font{};
    CopyName(font.elfLogFont.lfFaceName, LF_FACESIZE, face.family);
    CopyName(font.elfFullName, LF_FULLFACESIZE, face.fullName);
    CopyName(font.elfStyle, LF_STYLESIZE, face.style);
    font.elfLogFont.lfWeight = face.style.find(u"Bold") != std::u16string::npos ? 700 : 400;
    font.elfLogFont.lfItalic = face.style.find(u"Italic") != std::u16string::npos ? 1 : 0;
    TEXTMETRICW metrics{};
    metrics.tmWeight = font.elfLogFont.lfWeight;
    metrics.tmItalic = font.elfLogFont.lfItalic;
    answer = proc(&font.elfLogFont, &metrics, face.trueType ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
    if (answer == 0) break;
  }
  return answer;
}
