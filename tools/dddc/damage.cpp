// Each damage breaks one thing the reader must check before it uses it. A model whose linked file
// is to be left out gets empty linked bytes (the writer then writes no linked file).
#include "damage.h"

#include <cstring>

#include "core/ddd/ddd_format.h"

namespace dddc {

namespace {

// A table of named changes to an already compiled model: applyDamage finds the name and runs its
// function on the model in place. The functions aim by the positions that layOut recorded in
// CompiledFile, and by the same entry sizes. Those positions are not updated by a change, so they
// describe the layout as it was compiled. The paper position must follow the order in which the
// categories are written.
constexpr int kPaperTable = 8;  // position of the paper category in the category table

// Stores the low byte first. at() throws std::out_of_range where a position lies outside the file,
// so a model lacking the expected part ends in an exception, not a stray write.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }

uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

void versionText(CompiledModel& m, const char* text) {
  // The whole field is cleared first, so that nothing of a longer old text remains and the zeros
  // end the new one, which is copied without its NUL. The text must be shorter than the field, and
  // the header must still be there.
  std::memset(m.main.bytes.data() + DDD_VERSION_TEXT_OFFSET, 0, DDD_VERSION_TEXT_SIZE);
  std::memcpy(m.main.bytes.data() + DDD_VERSION_TEXT_OFFSET, text, std::strlen(text));
}

// Offset of the first record of the paper table that the main file holds.
uint32_t firstPaperRecord(const CompiledModel& m) {
  const auto& b = m.main.bytes;
  uint32_t table = m.main.dataTables[kPaperTable];
  // The count follows the table's 4-byte length, and the entries start at 6.
  for (uint32_t i = 0, n = get16(b, table + 4); i < n; ++i) {
    size_t entry = table + 6 + i * 7;
    // Both files' records are indexed, so entries of the linked file are passed over: their
    // offsets belong to the other file. The offset follows the file number (1 byte) and the id (2
    // bytes).
    if (b.at(entry) == DDD_FILE_MAIN) return get32(b, entry + 3);
  }
  return 0;
}

// The select-item list count of the first device option in the main file.
size_t firstSelectCount(const CompiledModel& m) {
  const auto& b = m.main.bytes;
  // Takes the first entry without looking at its file number, so the first device option must be a
  // main-file record.
  uint32_t record = get32(b, m.main.dataTables[0] + 6 + 3);
  uint32_t nameLength = get16(b, record + 6);
  // The name starts at 8, behind its 16-bit length at 6, and 9 bytes follow it before the count: a
  // name length of 10 gives record + 27.
  return record + 8 + nameLength + 1 + 2 + 2 + 4;
}

// The cuts are placed inside a structure, not at its border: the paper index is cut at 9, after
// its 6-byte start and 3 bytes into the first entry. The build number 65537 is one that would
// become 1 if kept in 16 bits.
const std::vector<Damage> kDamages = {
    {"truncated-header", "the main file ends inside its header",
     [](CompiledModel& m) { m.main.bytes.resize(200); }},
    {"truncated-printer-info", "the main file ends inside its printer information",
     [](CompiledModel& m) { m.main.bytes.resize(m.main.printerInfoEnd - 10); }},
    {"truncated-category-table", "the main file ends inside its category table",
     [](CompiledModel& m) { m.main.bytes.resize(m.main.categoryTable + 20); }},
    {"truncated-index", "the main file ends inside the paper index",
     [](CompiledModel& m) { m.main.bytes.resize(m.main.dataTables[kPaperTable] + 9); }},
    {"truncated-record", "the main file ends inside its last record",
     [](CompiledModel& m) { m.main.bytes.resize(m.main.records.back() + 9); }},
    {"bad-version-text", "the version text has no ':'", [](CompiledModel& m) { versionText(m, "VERSION 1.0.1"); }},
    {"version-no-build", "the version text has no build number", [](CompiledModel& m) { versionText(m, "VER:2.5"); }},
    {"version-build-wraps", "the build number is 65537", [](CompiledModel& m) { versionText(m, "VER:1.0.65537"); }},
    {"missing-linked", "the linked file named in the header is absent",
     [](CompiledModel& m) { m.linked.bytes.clear(); }},
    {"truncated-linked", "the linked file ends inside its header", [](CompiledModel& m) { m.linked.bytes.resize(100); }},
    {"category-distance-past-end", "printer-information item 0 points past the end",
     [](CompiledModel& m) { put32(m.main.bytes, DDD_PRINTER_INFO_OFFSET, 0xFFFFFF00); }},
    {"index-offset-past-end", "the paper index lies past the end",
     [](CompiledModel& m) { put32(m.main.bytes, m.main.categoryTable + 6 + kPaperTable * 7 + 3, 0xFFFFFFF0); }},
    {"index-count-too-large", "the paper index claims 65535 entries",
     [](CompiledModel& m) { put16(m.main.bytes, m.main.dataTables[kPaperTable] + 4, 0xFFFF); }},
    {"record-offset-past-end", "a paper index entry points past the end",
     [](CompiledModel& m) {
       // Taken from the file's actual size, so the offset lies past the end however large the
       // model is. The first entry of the paper index is changed, whichever file it belongs to.
       put32(m.main.bytes, m.main.dataTables[kPaperTable] + 6 + 3, static_cast<uint32_t>(m.main.bytes.size()) + 100);
     }},
    {"printer-info-count-too-large", "printer-information item 3 claims 65535 elements",
     [](CompiledModel& m) { put16(m.main.bytes, DDD_PRINTER_INFO_OFFSET + 4 + 2 + 4, 0xFFFF); }},
    {"string-length-past-end", "a paper name claims 65535 bytes",
     [](CompiledModel& m) { put16(m.main.bytes, firstPaperRecord(m) + 6, 0xFFFF); }},
    {"list-count-too-large", "a device option's select-item list claims 65535 entries",
     [](CompiledModel& m) { put16(m.main.bytes, firstSelectCount(m), 0xFFFF); }},
};

}  // namespace

// Refers to the one constant table, which lasts as long as the program.
const std::vector<Damage>& damages() { return kDamages; }

bool isDamage(const std::string& name) {
  for (const Damage& d : kDamages) {
    if (name == d.name) return true;
  }
  return false;
}

// An unknown name throws with the model untouched.
void applyDamage(const std::string& name, CompiledModel& model) {
  for (const Damage& d : kDamages) {
    if (name == d.name) {
      d.apply(model);
      return;
    }
  }
  throw CompileError("unknown damage '" + name + "'");
}

}  // namespace dddc
