// Lays out the main and linked files: header, printer information, category table, one index table
// per category (both files index every record), then the records each file holds.
#include "compiler.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "byte_writer.h"
#include "core/ddd/ddd_schema.h"
#include "record_encoder.h"
#include "source_checks.h"
#include "source_values.h"

namespace dddc {

namespace {

// Compiles a model in two passes, because index entries hold offsets of records written after
// them. compileModel first encodes every record and sums the sizes, which fixes where records
// start; layOut then writes each file from the same records and printer information. Both files
// have headers and tables of equal size, so one start offset serves both. compileModelFile and
// compileModelText only supply the source and label the errors. An index entry takes 7 bytes: file
// number 1, id 2, offset 4.
constexpr uint32_t kEntrySize = 7;

struct PlacedRecord {
  uint16_t id;
  uint8_t fileNumber;
  std::vector<uint8_t> bytes;
  // First counted from the start of its own file's records, then from the start of that file once
  // compileModel adds recordsStart.
  uint32_t offset = 0;
};

// Walks the schema table up to its row without a name; the order of the rows is the order of the
// bytes. Keys in the source that no row names are not looked at here.
std::vector<uint8_t> printerInfo(const YAML::Node& info) {
  ByteWriter out;
  for (const DddPrinterInfoDef* row = _def_PrinterInfo; row->name != nullptr; ++row) {
    std::string what = std::string("printer_info.") + row->name;
    const YAML::Node v = given(info) ? info[row->name] : YAML::Node(YAML::NodeType::Undefined);
    // The four zero bytes must be written even so: they hold the place that layOut fills in, and
    // keep the items after it at their offsets.
    if (row->item == DDD_PI_CATEGORY_DISTANCE) {
      out.u32(0);  // patched when the tables are placed
      continue;
    }
    std::vector<YAML::Node> elements;
    // A count of 0 in the schema marks a list of any length, stored behind a 16-bit element count.
    // A missing list is written as count 0 with no elements.
    if (row->count == 0) {
      if (given(v) && !v.IsSequence()) throw CompileError(what + ": a list is needed");
      for (size_t i = 0; given(v) && i < v.size(); ++i) elements.push_back(v[i]);
      out.u16(static_cast<uint32_t>(elements.size()));
    } else {
      elements.push_back(v);
    }
    for (const YAML::Node& e : elements) {
      if (row->size == 0) {
        writeText(out, e, what);
      } else {
        // The largest value the item's bytes can hold: 255 for size 1, 65535 for size 2. A size of
        // 0 marks text and was handled above.
        uint64_t max = row->size == 4 ? 0xFFFFFFFFull : (1ull << (8 * row->size)) - 1;
        uint32_t n = numberOr(e, what, 0, static_cast<uint32_t>(max));
        for (WORD b = 0; b < row->size; ++b) out.u8((n >> (8 * b)) & 0xFF);
      }
    }
  }
  return out.bytes();
}

std::vector<uint8_t> header(const YAML::Node& source, uint32_t formatVersion, const std::string& linkedName) {
  ByteWriter out;
  out.fixedText(ansi(source["header_text"] ? source["header_text"].as<std::string>() : "", "header_text"),
                DDD_HEADER_TEXT_SIZE);
  if (!source["version_text"]) throw CompileError("version_text is missing");
  out.fixedText(ansi(source["version_text"].as<std::string>(), "version_text"), DDD_VERSION_TEXT_SIZE);
  out.u32(0);
  // Highest byte first, unlike the other numbers: 0x01020304 is stored as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) out.u8((formatVersion >> shift) & 0xFF);
  if (!source["model_name"]) throw CompileError("model_name is missing");
  std::string model = ansi(source["model_name"].as<std::string>(), "model_name");
  // Refused at the full field size, so that fixedText never cuts the name and at least one NUL
  // ends it.
  if (model.size() >= DDD_MODEL_NAME_SIZE) throw CompileError("model_name: at most 63 characters");
  out.fixedText(model, DDD_MODEL_NAME_SIZE);
  out.fixedText(linkedName, DDD_LINKED_NAME_SIZE);
  return out.bytes();
}

// Writes one of the two files. The index tables list the records of both, but only those with this
// file's number are appended.
CompiledFile layOut(const std::string& name, uint8_t fileNumber, const std::vector<uint8_t>& head,
                    const std::vector<uint8_t>& info, std::vector<PlacedRecord> (&records)[DDD_CATEGORY_COUNT],
                    uint32_t recordsStart) {
  CompiledFile file;
  file.name = name;
  ByteWriter out;
  out.raw(head);
  out.raw(info);
  file.printerInfoEnd = static_cast<uint32_t>(out.size());
  file.categoryTable = file.printerInfoEnd;
  // Replaces the placeholder from printerInfo. The distance is counted from DDD_CATEGORY_BASE, not
  // from the start of the file.
  out.patchU32(DDD_PRINTER_INFO_OFFSET, file.categoryTable - DDD_CATEGORY_BASE);
  // Each table starts with 6 bytes, a 32-bit length and a 16-bit count. The length covers the
  // count and the entries but not itself: a table of 3 entries states 2 + 21 = 23 and takes 27
  // bytes.
  uint32_t tableAt = file.categoryTable + 6 + DDD_CATEGORY_COUNT * kEntrySize;
  out.u32(2 + DDD_CATEGORY_COUNT * kEntrySize);
  out.u16(DDD_CATEGORY_COUNT);
  // The table positions are worked out before the tables exist, so the next loop must write them
  // in this same order and size.
  for (int i = 0; i < DDD_CATEGORY_COUNT; ++i) {
    file.dataTables[i] = tableAt;
    out.u8(fileNumber);
    out.u16(kDddCategoryOrder[i]);
    out.u32(tableAt);
    tableAt += 6 + static_cast<uint32_t>(records[i].size()) * kEntrySize;
  }
  for (int i = 0; i < DDD_CATEGORY_COUNT; ++i) {
    out.u32(2 + static_cast<uint32_t>(records[i].size()) * kEntrySize);
    out.u16(static_cast<uint32_t>(records[i].size()));
    for (const PlacedRecord& r : records[i]) {
      out.u8(r.fileNumber);
      out.u16(r.id);
      out.u32(r.offset);
    }
  }
  // The record offsets already include recordsStart, so a difference here would make every index
  // entry point to the wrong place.
  if (out.size() != recordsStart) throw CompileError("internal: table layout differs between the files");
  // The same category and source order in which compileModel summed the sizes; another order would
  // no longer match the offsets in the index.
  for (const auto& category : records) {
    for (const PlacedRecord& r : category) {
      if (r.fileNumber != fileNumber) continue;
      file.records.push_back(static_cast<uint32_t>(out.size()));
      out.raw(r.bytes);
    }
  }
  file.bytes = std::move(out.bytes());
  return file;
}

}  // namespace

bool formatVersionWritable(uint32_t formatVersion) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (((formatVersion >> shift) & 0xFF) >= 0x80) return false;
  }
  return true;
}

CompiledModel compileModel(const YAML::Node& source, const CompileOptions& options) {
  if (!source || !source.IsMap()) throw CompileError("the model source is not a map");
  uint32_t formatVersion =
      options.formatVersion != 0 ? options.formatVersion
                                 : static_cast<uint32_t>(number(source["format_version"], "format_version", 1, 0x7F7F7F7F));
  // The range above is not enough: 0x00000080 lies within it, yet its low byte is too large. A
  // version from the options has passed no range check at all.
  if (!formatVersionWritable(formatVersion)) throw CompileError("format_version: every byte must be below 0x80");
  checkModel(source);
  std::string mainName = source["file_name"] ? source["file_name"].as<std::string>() : "";
  std::string linkedName = source["linked_file_name"] ? source["linked_file_name"].as<std::string>() : "";
  if (mainName.empty()) throw CompileError("file_name is missing");
  // An empty name passes these checks and means that no linked file is made.
  if (linkedName.size() >= DDD_LINKED_NAME_SIZE) throw CompileError("linked_file_name: at most 63 characters");
  if (linkedName.find_first_of("\\/:") != std::string::npos || linkedName == "..") {
    throw CompileError("linked_file_name: '" + linkedName + "' is not a plain file name");
  }

  std::vector<PlacedRecord> records[DDD_CATEGORY_COUNT];
  // Indexed by the file number itself, so each number in use must be below 3.
  uint32_t sizes[3] = {0, 0, 0};  // bytes of records per file number
  for (int i = 0; i < DDD_CATEGORY_COUNT; ++i) {
    const DddCategoryDef* def = dddCategoryDef(kDddCategoryOrder[i]);
    const YAML::Node list = source[def->name];
    // A category newer than the format is left out, but its table is still written, with no
    // entries, because the category table has a fixed number of rows.
    if (!list || formatVersion < def->minFormat) continue;
    for (size_t n = 0; n < list.size(); ++n) {
      std::string what = std::string(def->name) + "[" + std::to_string(n) + "]";
      PlacedRecord r;
      r.id = static_cast<uint16_t>(number(list[n]["id"], what + ".id", 0, 0xFFFF));
      std::string where = list[n]["file"] ? list[n]["file"].as<std::string>() : "main";
      if (where != "main" && where != "linked") throw CompileError(what + ".file: main or linked");
      if (where == "linked" && linkedName.empty()) throw CompileError(what + ": no linked_file_name for it");
      r.fileNumber = where == "main" ? DDD_FILE_MAIN : DDD_FILE_LINKED;
      r.bytes = encodeRecord(*def, list[n], formatVersion, what);
      // Each file counts for itself: a main record of 40 bytes, a linked one of 30 and another
      // main one get the offsets 0, 0 and 40.
      r.offset = sizes[r.fileNumber];
      sizes[r.fileNumber] += static_cast<uint32_t>(r.bytes.size());
      records[i].push_back(std::move(r));
    }
  }

  std::vector<uint8_t> info = printerInfo(source["printer_info"]);
  // Must add up the same sizes that layOut writes: the category table, then one index table per
  // category, empty ones included.
  uint32_t tables = 6 + DDD_CATEGORY_COUNT * kEntrySize;
  for (const auto& category : records) tables += 6 + static_cast<uint32_t>(category.size()) * kEntrySize;
  uint32_t recordsStart = DDD_HEADER_SIZE + static_cast<uint32_t>(info.size()) + tables;
  for (auto& category : records) {
    for (PlacedRecord& r : category) r.offset += recordsStart;
  }

  CompiledModel model;
  model.main = layOut(mainName, DDD_FILE_MAIN, header(source, formatVersion, linkedName), info, records, recordsStart);
  if (!linkedName.empty()) {
    // The linked file's own header names no further file.
    model.linked = layOut(linkedName, DDD_FILE_LINKED, header(source, formatVersion, ""), info, records, recordsStart);
  }
  return model;
}

CompiledModel compileModelFile(const std::string& path, const CompileOptions& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(path + ": cannot be read (" + std::strerror(errno) + ")");
  std::ostringstream text;
  text << in.rdbuf();
  return compileModelText(text.str(), path, options);
}

// YAML errors, including a value that does not convert to the wanted type, leave here as
// CompileError with the label in front. A direct call of compileModel lets them through as YAML
// exceptions.
CompiledModel compileModelText(const std::string& text, const std::string& label, const CompileOptions& options) {
  // Thrown outside the try block, so it adds the label itself. Text with only blanks passes and is
  // refused by compileModel as not being a map.
  if (text.empty()) throw CompileError(label + ": empty file (a model source is a YAML map)");
  try {
    return compileModel(YAML::Load(text), options);
  } catch (const YAML::Exception& e) {
    throw CompileError(label + ": " + e.what());
  } catch (const CompileError& e) {
    throw CompileError(label + ": " + e.what());
  }
}

}  // namespace dddc
