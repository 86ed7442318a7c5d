// Dumping the header, the printer information and every record by the record layout table.
#include "dump_model.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "core/ddd/ddd_check.h"
#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_open.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_schema.h"
#include "core/ddd/ddd_services.h"
#include "open_checks.h"
#include "source_values.h"

namespace ddddump {

namespace {

// Builds the JSON tree of a device-description pair, from the file path down to single fields.
// dumpModelFile reads the file, turns away a linked file, opens the pair through hostLoader and
// passes it to dumpModel, which checks the pair before it adds header texts, printer information
// and the records of each category. recordJson follows the field table of the record's category
// and uses the small converters for texts, values, items and list elements. Failures come back as
// reader results with a message, and g_loadProblem carries the loader's reason around the reader,
// because the callback can return only a result.
std::string utf8(LPCWSTR text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) {
    char16_t c = *text;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A fixed header field (code page 1252 text up to its NUL).
std::string headerText(const DddOpenFile* file, DWORD offset, DWORD size) {
  std::string out;
  // The size bound ends a field that fills its whole width and so has no NUL.
  for (DWORD i = 0; i < size && file->image[offset + i] != 0; ++i) {
    unsigned char c = file->image[offset + i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // A high byte becomes two UTF-8 bytes, E9 giving C3 A9, the reverse of what ansi does when
      // the source is compiled.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A null pointer becomes JSON null, which keeps an absent text apart from one that is present
// without characters.
Json text(LPCWSTR t) { return t != nullptr ? Json::string(utf8(t)) : Json(); }

Json hex(const BYTE* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return Json::string(out);
}

uint64_t littleEndian(const BYTE* b, size_t n) {
  uint64_t v = 0;
  // Runs from the highest byte down, so 34 12 gives 0x1234. Counting i from n to 1 keeps the
  // unsigned index from wrapping below zero.
  for (size_t i = n; i > 0; --i) v = (v << 8) | b[i - 1];
  return v;
}

// A typed value in the source notation: {type, value} or {type, bytes}.
Json value(BYTE type, WORD size, const void* data, LPCWSTR textValue) {
  Json j = Json::object();
  const char* name = dddc::valueTypeName(type);
  j.set("type", name != nullptr ? Json::string(name) : Json::integer(type));
  // Texts are settled before the size test because their content comes from textValue, not from
  // data. Without a text only the type is written, which compiles to size 0.
  if (type == DDD_TYPE_TEXT) {
    if (textValue != nullptr) j.set("value", text(textValue));
    return j;
  }
  if (size == 0 || data == nullptr) return j;
  const auto* b = static_cast<const BYTE*>(data);
  switch (type) {
    case DDD_TYPE_FLAG: j.set("value", Json::boolean(littleEndian(b, 4) != 0)); return j;
    case DDD_TYPE_U32_COPY:
    case DDD_TYPE_U32:
      if (size == 4) {
        // Widening to 64 bits before the call keeps large values positive: FF FF FF FF is
        // 4294967295 here.
        j.set("value", Json::integer(static_cast<int64_t>(littleEndian(b, 4))));
        return j;
      }
      break;
    case DDD_TYPE_I32:
      if (size == 4) {
        // The cast to 32 signed bits restores the sign, so FF FF FF FF is -1.
        j.set("value", Json::integer(static_cast<int32_t>(littleEndian(b, 4))));
        return j;
      }
      break;
    case DDD_TYPE_U16:
    case DDD_TYPE_GROUP:
      if (size == 2) {
        j.set("value", Json::integer(static_cast<int64_t>(littleEndian(b, 2))));
        return j;
      }
      break;
    case DDD_TYPE_I16:
      if (size == 2) {
        // As with i32, the narrow cast brings back the sign: FE FF gives -2, not 65534.
        j.set("value", Json::integer(static_cast<int16_t>(littleEndian(b, 2))));
        return j;
      }
      break;
    case DDD_TYPE_U8:
      if (size == 1) {
        j.set("value", Json::integer(b[0]));
        return j;
      }
      break;
    case DDD_TYPE_F32:
      if (size == 4) {
        float f;
        std::memcpy(&f, b, 4);
        j.set("value", Json::real(f));
        return j;
      }
      break;
    default: break;
  }
  j.set("bytes", hex(b, size));
  return j;
}

// For a text, the value pointer itself is the string; for other types it points to the stored
// data.
Json value(const DddValue& v) {
  return value(v.type, v.size, v.value, v.type == DDD_TYPE_TEXT ? static_cast<LPCWSTR>(v.value) : nullptr);
}

// The number lies inside the struct, so its address is passed, and the text has a field of its
// own.
Json value(const DddTypedValue& v) { return value(v.type, v.size, &v.slot, v.text); }

Json item(const DddItem& i) {
  Json j = Json::object();
  j.set("tag", Json::integer(i.tag));
  j.set("op", Json::integer(i.op));
  j.set("id", Json::integer(i.ddmid));
  j.set("value", value(i.value));
  return j;
}

Json u16s(const WORD* w, int n) {
  Json j = Json::array();
  for (int i = 0; i < n; ++i) j.push(Json::integer(w[i]));
  return j;
}

// The kind decides how the bytes at e are read, so it must be the element kind of the list that e
// points into.
Json element(WORD kind, const BYTE* e) {
  switch (kind) {
    case DDD_KIND_ID: return Json::integer(*reinterpret_cast<const WORD*>(e));
    case DDD_KIND_ITEM: return item(*reinterpret_cast<const DddItem*>(e));
    case DDD_KIND_CONDITION: {
      const auto* c = reinterpret_cast<const DddCondition*>(e);
      // set returns a reference to the temporary item, and the return copies it before that
      // temporary ends.
      return item(c->item).set("join", Json::integer(c->join));
    }
    case DDD_KIND_TEXT: return text(*reinterpret_cast<const LPCWSTR*>(e));
    case DDD_KIND_INDEXED_TRAY: return u16s(reinterpret_cast<const WORD*>(e), 3);
    case DDD_KIND_TYPED_VALUE: return value(*reinterpret_cast<const DddTypedValue*>(e));
    case DDD_KIND_FAVORITE_ENTRY: {
      const auto* f = reinterpret_cast<const DddFavoriteEntry*>(e);
      Json j = Json::object();
      j.set("id", Json::integer(f->ddmid));
      j.set("value", value(f->value));
      return j;
    }
    default: return Json();
  }
}

// The offset counts bytes from the start of the record header, and T must match the field kind in
// the table, as nothing checks it here.
template <class T>
const T& at(const DddRecordHeader* r, size_t offset) {
  return *reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(r) + offset);
}

Json recordJson(const DddCategoryDef& def, const DddRecordHeader* r) {
  Json j = Json::object();
  j.set("id", Json::integer(r->id));
  j.set("file", Json::string(r->fileNumber == DDD_FILE_MAIN ? "main" : "linked"));
  for (WORD i = 0; i < def.fieldCount; ++i) {
    const DddFieldDef& f = def.fields[i];
    // A field newer than the file's format is left out, so it does not show up as a value the file
    // never held.
    if (r->file->formatVersion < f.minFormat) continue;
    switch (f.kind) {
      case DddField::U8: j.set(f.name, Json::integer(at<BYTE>(r, f.offset))); break;
      case DddField::U16: j.set(f.name, Json::integer(at<WORD>(r, f.offset))); break;
      case DddField::U32: j.set(f.name, Json::integer(at<DWORD>(r, f.offset))); break;
      case DddField::Text: j.set(f.name, text(at<DddText>(r, f.offset).text)); break;
      case DddField::Item: j.set(f.name, item(at<DddItem>(r, f.offset))); break;
      case DddField::Value: j.set(f.name, value(at<DddValue>(r, f.offset))); break;
      case DddField::ImStruct: {
        const auto& s = at<DddImStruct>(r, f.offset);
        Json o = Json::object();
        o.set("x", Json::integer(s.x)).set("y", Json::integer(s.y)).set("image", Json::integer(s.imageId));
        j.set(f.name, o);
        break;
      }
      case DddField::Point: j.set(f.name, u16s(&at<WORD>(r, f.offset), 2)); break;
      case DddField::List: {
        const auto& list = at<DddList<BYTE>>(r, f.offset);
        Json a = Json::array();
        // The list is viewed as bytes, so the step to element n has to be multiplied out: with
        // 8-byte elements, n = 2 starts at byte 16.
        for (WORD n = 0; n < list.count; ++n) a.push(element(f.element, list.items + n * dddElementBytes(f.element)));
        j.set(f.name, a);
        break;
      }
      case DddField::TextArray: {
        const auto& list = at<DddList<LPWSTR>>(r, f.offset);
        Json a = Json::array();
        for (WORD n = 0; n < list.count; ++n) a.push(text(list.items[n]));
        j.set(f.name, a);
        break;
      }
      case DddField::SkipBlock: break;
      case DddField::Kfm:
      case DddField::Picture:
      case DddField::Bytes: {
        const auto& block = at<DddBlock>(r, f.offset);
        // Empty blocks are left out altogether instead of being written as a text without digits.
        if (block.size > 0) j.set(f.name, hex(block.data, block.size));
        break;
      }
      case DddField::IconBytes: {
        // The record holds a pointer to the icon data here, unlike the blocks above, and it may be
        // null.
        const DddIconRawData* raw = at<DddIconRawData*>(r, f.offset);
        if (raw != nullptr && raw->data.size > 0) j.set(f.name, hex(raw->data.data, raw->data.size));
        break;
      }
      case DddField::TypedValues: {
        const auto& list = at<DddList<DddTypedValue>>(r, f.offset);
        Json a = Json::array();
        for (WORD n = 0; n < list.count; ++n) a.push(value(list.items[n]));
        j.set(f.name, a);
        break;
      }
      case DddField::GroupElements: {
        // The whole record is needed, not just the field at its offset, because the count and
        // element size stand beside the elements.
        const auto* g = reinterpret_cast<const DddGroupedValues*>(r);
        Json a = Json::array();
        size_t width = g->elementSize < 4 ? g->elementSize : 4;
        for (WORD n = 0; n < g->count; ++n) {
          // The step is the full element size even where width is capped at 4.
          a.push(Json::integer(static_cast<int64_t>(littleEndian(g->elements + n * g->elementSize, width))));
        }
        j.set(f.name, a);
        break;
      }
    }
  }
  return j;
}

// One printer-information element at the position: a text (u16 length, then its body; length 0 is
// no text) or a little-endian number of the row's size.
WORD printerInfoElement(DddOpenFile* file, const DddPrinterInfoDef& row, Json* out) {
  if (row.size == 0) {
    WORD length;
    WORD r = DFILE_ReadU16(file, &length);
    // A length of 0 returns DDD_OK with out untouched, which leaves the caller's element as JSON
    // null.
    if (r != DDD_OK || length == 0) return r;
    LPWSTR t = nullptr;
    r = DFILE_ReadNegativeString(file, &t, &length);
    if (r == DDD_OK) *out = text(t);
    // Freed on failure as well; t starts as null, so it has a defined value even if the read set
    // nothing.
    dddFreeBlock(t);
    return r;
  }
  BYTE bytes[8] = {};
  // Keeps a row wider than the local buffer from being read over its end.
  if (row.size > sizeof bytes) return DDD_ERR_FORMAT;
  WORD r = DFILE_ReadFile(file, bytes, row.size);
  if (r == DDD_OK) *out = Json::integer(static_cast<int64_t>(littleEndian(bytes, row.size)));
  return r;
}

// The whole printer information in file order.
WORD printerInfo(DddOpenFile* main, Json* out) {
  // The rows must be read in table order, since each read starts where the last one ended.
  Json j = Json::object();
  WORD r = DFILE_Seek(main, 0, DDD_PRINTER_INFO_OFFSET);
  for (const DddPrinterInfoDef* row = _def_PrinterInfo; r == DDD_OK && row->item != DDD_PRINTER_INFO_ITEMS; ++row) {
    WORD count = row->count;
    // A table count of 0 means that the file stores the count itself, just before the elements.
    if (count == 0 && (r = DFILE_ReadU16(main, &count)) != DDD_OK) return r;
    std::vector<Json> elements;
    for (WORD i = 0; r == DDD_OK && i < count; ++i) r = printerInfoElement(main, *row, &elements.emplace_back());
    // The category distance is read to move the position past it, but is not written. After a
    // failure, continue leads to the loop condition, which ends the loop.
    if (r != DDD_OK || row->item == DDD_PI_CATEGORY_DISTANCE) continue;
    // Tests the table's count, not the one read: a row with a stored count stays an array even
    // when it holds one element.
    if (row->count == 1) {
      j.set(row->name, std::move(elements[0]));
    } else {
      Json a = Json::array();
      for (Json& e : elements) a.push(std::move(e));
      j.set(row->name, a);
    }
  }
  if (r == DDD_OK) *out = std::move(j);
  return r;
}

}  // namespace

WORD dumpModel(DddOpenFile* main, DddOpenFile* linked, const std::string& fileName, Json* out, std::string* what) {
  // The reader's own check names damage where it lies; past it every read below succeeds but for memory.
  std::string problem;
  WORD r = ddd_CheckPair(main, linked, &problem);
  if (r != DDD_OK) {
    *what = "damaged: " + problem;
    return r;
  }
  Json j = Json::object();
  j.set("file_name", Json::string(fileName));
  std::string linkedName = headerText(main, DDD_LINKED_NAME_OFFSET, DDD_LINKED_NAME_SIZE);
  // Written only when the header names a linked file, so a model without one has no such key.
  if (!linkedName.empty()) j.set("linked_file_name", Json::string(linkedName));
  j.set("header_text", Json::string(headerText(main, DDD_HEADER_TEXT_OFFSET, DDD_HEADER_TEXT_SIZE)));
  j.set("version_text", Json::string(headerText(main, DDD_VERSION_TEXT_OFFSET, DDD_VERSION_TEXT_SIZE)));
  j.set("format_version", Json::integer(main->formatVersion));
  j.set("model_name", Json::string(headerText(main, DDD_MODEL_NAME_OFFSET, DDD_MODEL_NAME_SIZE)));
  Json info;
  r = printerInfo(main, &info);
  // On failure info is still null, but the loop below is then skipped and j is dropped with the
  // error return.
  j.set("printer_info", info);
  for (WORD category = 3; r == DDD_OK && category <= 23; ++category) {
    const DddCategoryDef* def = dddCategoryDef(category);
    Json list = Json::array();
    const WORD count = ddd_GetNumOfData(main, category);
    // Record indexes start at 1, so the last one equals the count.
    for (WORD index = 1; r == DDD_OK && index <= count; ++index) {
      DddRecordHeader* record = nullptr;
      r = ddd_GetDataByIndexX(TRUE, main, linked, category, index, &record);
      if (r != DDD_OK) break;
      list.push(recordJson(*def, record));
      // The JSON holds its own copies by now, so the record can be freed before the next one is
      // fetched.
      ddd_Free(&record);
    }
    j.set(def->name, list);
  }
  if (r != DDD_OK) {
    *what = r == DDD_ERR_MEMORY ? "cannot be read: out of memory" : "cannot be read";
    return r;
  }
  *out = std::move(j);
  return DDD_OK;
}

// Why the loader could not read a file the reader asked for (the linked file): "cannot be read (No
// such file or directory)"; the reader itself learns only its result.
std::string g_loadProblem;

WORD hostLoader(LPCWSTR path, BYTE** bytes, DWORD* size) {
  std::vector<uint8_t> data;
  std::string problem;
  if (!readHostFile(utf8(path), &data, &problem)) {
    // Kept for dumpModelFile, which puts this reason into its message.
    g_loadProblem = problem;
    return DDD_ERR_FORMAT;
  }
  *bytes = static_cast<BYTE*>(dddAlloc(data.size()));
  if (*bytes == nullptr) return DDD_ERR_MEMORY;
  // The vector ends with this function, so the bytes are copied into a block from dddAlloc that
  // outlives it.
  std::memcpy(*bytes, data.data(), data.size());
  *size = static_cast<DWORD>(data.size());
  return DDD_OK;
}

WORD dumpModelFile(const std::string& hostPath, std::string* json, std::string* what) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!readHostFile(hostPath, &bytes, &problem)) {
    *what = hostPath + ": " + problem;
    return DDD_ERR_FORMAT;
  }
  // Checked before opening, so that a linked file given by mistake gets a message pointing to its
  // main file.
  if (const std::string note = linkedFileNote(hostPath, bytes); !note.empty()) {
    *what = hostPath + ": " + note;
    return DDD_ERR_FORMAT;
  }
  std::u16string path(hostPath.begin(), hostPath.end());
  DddOpenFile main, linked;
  // The global outlasts a call, so a reason left from an earlier dump must not reach this one's
  // message.
  g_loadProblem.clear();
  WORD r = ddd_OpenFileWith(hostLoader, path.c_str(), &main, &linked, &problem);
  constexpr std::string_view kUnread = "cannot be read";
  // Applies only if the loader failed and the reader's message ends in these words. The size test
  // comes first because the subtraction would wrap for a shorter message.
  if (r != DDD_OK && !g_loadProblem.empty() && problem.size() >= kUnread.size() &&
      problem.compare(problem.size() - kUnread.size(), kUnread.size(), kUnread) == 0) {
    *what = hostPath + ": " + problem.substr(0, problem.size() - kUnread.size()) + g_loadProblem;
    return r;
  }
  if (r != DDD_OK) {
    *what = hostPath + ": " + (problem.empty() ? "cannot be opened" : problem) + " (reader result " +
            std::to_string(r) + ")";
    return r;
  }
  size_t slash = hostPath.find_last_of('/');
  Json j;
  // Only the part after the last slash is stored as the file name; a path without a slash is used
  // whole.
  r = dumpModel(&main, &linked, slash == std::string::npos ? hostPath : hostPath.substr(slash + 1), &j, &problem);
  if (r == DDD_OK) {
    *json = j.print();
  } else {
    *what = hostPath + ": " + problem + " (reader result " + std::to_string(r) + ")";
  }
  // Reached after a failed dump too, so the opened pair is closed either way.
  ddd_CloseFile(&main, &linked);
  return r;
}

}  // namespace ddddump
