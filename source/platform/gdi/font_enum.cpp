#include "platform/gdi/font_enum.h"

#include "platform/gdi/gdi.h"

#include "platform/win/sandbox.h"
#include "platform/win/text_case.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include "platform/engine/face_aliases.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace {

using kvt::test::FontFace;

std::u16string FontEnumFromUtf8(const char* text) {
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
  decltype(&FcConfigUptoDate) upToDate = nullptr;
  decltype(&FcConfigGetRescanInterval) rescanInterval = nullptr;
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
           bind(f.getString, "FcPatternGetString") && bind(f.configDestroy, "FcConfigDestroy") &&
           bind(f.upToDate, "FcConfigUptoDate") && bind(f.rescanInterval, "FcConfigGetRescanInterval");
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

std::vector<FontFace> ListFaces(const FontConfig& fc, FcConfig* config) {
  std::vector<FontFace> faces;
  FcPattern* all = fc.patternCreate();
  FcObjectSet* wanted = fc.objectSetCreate();
  for (const char* object : {FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FONTFORMAT}) fc.objectSetAdd(wanted, object);
  if (FcFontSet* set = fc.fontList(config, all, wanted); set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8 *family = nullptr, *style = nullptr, *full = nullptr, *format = nullptr;
      if (fc.getString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
      FontFace face;
      face.family = FontEnumFromUtf8(reinterpret_cast<const char*>(family));
      if (fc.getString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch) {
        face.style = FontEnumFromUtf8(reinterpret_cast<const char*>(style));
      }
      face.fullName = fc.getString(set->fonts[i], FC_FULLNAME, 0, &full) == FcResultMatch
                          ? FontEnumFromUtf8(reinterpret_cast<const char*>(full))
                          : face.family + (face.style.empty() ? u"" : u" " + face.style);
      face.trueType = fc.getString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                      std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0;
      faces.push_back(std::move(face));
    }
    fc.fontSetDestroy(set);
  }
  fc.objectSetDestroy(wanted);
  fc.patternDestroy(all);
  AddWindowsCoreFaces(faces);
  return faces;
}

// The faces as the enumeration serves them: in order, with each family's first face (families
// told apart exactly, as they are listed) and each family's faces (found without regard to case).
struct FaceSet {
  std::vector<FontFace> faces;
  std::vector<size_t> familyHeads;
  std::map<std::u16string, std::vector<size_t>, kvt::text::LessNoCase> byFamily;
};

std::shared_ptr<const FaceSet> MakeFaceSet(std::vector<FontFace> faces) {
  auto set = std::make_shared<FaceSet>();
  set->faces = std::move(faces);
  std::unordered_set<std::u16string> seen;
  for (size_t i = 0; i < set->faces.size(); ++i) {
    const std::u16string& family = set->faces[i].family;
    if (seen.insert(family).second) set->familyHeads.push_back(i);
    set->byFamily[family].push_back(i);
  }
  return set;
}

// fontconfig lists the faces in the order it found their files, a test in the order it gives them;
// the system enumerates them as Windows does, families in alphabetical order, each family's faces
// regular, italic, bold, bold italic. A width or weight other than bold ("Condensed", "Light") makes
// a family of its own, as it does on Windows.
std::vector<FontFace> InSystemOrder(std::vector<FontFace> faces) {
  struct Key {
    std::u16string family;  // folded to capitals, with the style's other words
    int rank = 0;
  };
  auto key = [](const FontFace& face) {
    Key out;
    out.family = face.family;
    bool bold = false, slanted = false;
    size_t start = 0;
    while (start < face.style.size()) {
      size_t end = face.style.find(u' ', start);
      if (end == std::u16string::npos) end = face.style.size();
      const std::u16string word = face.style.substr(start, end - start);
      if (word == u"Bold") {
        bold = true;
      } else if (word == u"Italic" || word == u"Oblique") {
        slanted = true;
      } else if (!word.empty() && word != u"Regular" && word != u"Book" && word != u"Roman" && word != u"Normal") {
        out.family += u' ';
        out.family += word;
      }
      start = end + 1;
    }
    for (char16_t& c : out.family) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    out.rank = (bold ? 2 : 0) + (slanted ? 1 : 0);
    return out;
  };
  std::stable_sort(faces.begin(), faces.end(), [&](const FontFace& a, const FontFace& b) {
    const Key ka = key(a), kb = key(b);
    if (ka.family != kb.family) return ka.family < kb.family;
    return ka.rank < kb.rank;
  });
  return faces;
}

// The system's faces, listed once for the process and again only when fontconfig reports that its
// fonts changed (asked at most once per its rescan interval).
struct SystemFaces {
  std::shared_ptr<const FaceSet> set;
  FcConfig* config = nullptr;  // the configuration the set was listed from
  std::chrono::steady_clock::time_point nextCheck;
  // A driver module that holds this code may be unloaded: the configuration goes with it.
  ~SystemFaces() {
    if (config != nullptr) Library().configDestroy(config);
  }
};

std::shared_ptr<const FaceSet> g_testFaces;  // null: the system's faces
SystemFaces g_system;
std::mutex g_lock;

// Under g_lock.
const std::shared_ptr<const FaceSet>& CurrentSystemFaces() {
  const FontConfig& fc = Library();
  const auto now = std::chrono::steady_clock::now();
  const bool stale = g_system.config != nullptr && now >= g_system.nextCheck && !fc.upToDate(g_system.config);
  if (g_system.set != nullptr && !stale) return g_system.set;
  if (g_system.config != nullptr) fc.configDestroy(g_system.config);
  g_system.config = fc.ok ? fc.initLoad() : nullptr;
  g_system.set = MakeFaceSet(g_system.config != nullptr ? InSystemOrder(ListFaces(fc, g_system.config)) : std::vector<FontFace>());
  const int interval = g_system.config != nullptr ? fc.rescanInterval(g_system.config) : 0;
  // An interval of 0 turns rescanning off.
  g_system.nextCheck = interval > 0 ? now + std::chrono::seconds(interval) : std::chrono::steady_clock::time_point::max();
  return g_system.set;
}

std::shared_ptr<const FaceSet> CurrentFaces() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_testFaces != nullptr ? g_testFaces : CurrentSystemFaces();
}

void CopyName(WCHAR* out, size_t room, const std::u16string& name) {
  std::memset(out, 0, room * sizeof(WCHAR));
  name.copy(out, std::min(name.size(), room - 1));
}

void ResetTestFaces() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_testFaces.reset();
}

}  // namespace

namespace kvt::test {

void SetFontList(std::optional<std::vector<FontFace>> faces) {
  static const bool hooked = (kvt::sandbox::OnReset(&ResetTestFaces), true);
  (void)hooked;
  std::shared_ptr<const FaceSet> set = faces ? MakeFaceSet(InSystemOrder(std::move(*faces))) : nullptr;
  std::lock_guard<std::mutex> hold(g_lock);
  g_testFaces = std::move(set);
}

}  // namespace kvt::test

extern "C" int WINAPI EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM data) {
  const DWORD kind = GetObjectType(dc);
  if (proc == nullptr || (kind != OBJ_DC && kind != OBJ_MEMDC)) return 0;
  // A snapshot: the callbacks may enumerate again, and the set may be replaced meanwhile.
  const std::shared_ptr<const FaceSet> set = CurrentFaces();
  int answer = 1;
  auto report = [&](size_t index) {
    const FontFace& face = set->faces[index];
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
    return answer != 0;
  };
  if (family != nullptr && *family != u'\0') {
    // One call per face of the family.
    const auto found = set->byFamily.find(std::u16string_view(family));
    if (found == set->byFamily.end()) return answer;
    for (size_t index : found->second) {
      if (!report(index)) break;
    }
  } else {
    // One call per family: its first face stands for it.
    for (size_t index : set->familyHeads) {
      if (!report(index)) break;
    }
  }
  return answer;
}
