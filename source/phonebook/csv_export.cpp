// The CSV form of an export: one line per chosen individual ("K" lines) then one per chosen group
// ("G" lines listing the K numbers of their members written in the same file). A text with a comma,
// a line break or a double quote is quoted, its double quotes doubled, so that RFC 4180 readers
// take it whole with its line breaks; the relay broadcast numbers, a list of their own, end the line
// unquoted.
#include <string>
#include <string_view>

#include "phonebook/export.h"
#include "phonebook/telfile/sjis.h"
#include "phonebook/telfile/tel_records.h"

namespace kvt::phone {

namespace {

constexpr size_t kFlushBytes = 1 << 16;

class CsvWriter {
 public:
  explicit CsvWriter(File& file) : file_(file) {}

  void Field(std::string_view text, bool last = false) {
    std::string value(text);
    DropDanglingLeadByte(value);
    bool quote = false;
    for (char c : value) quote = quote || c == ',' || c == '\r' || c == '\n' || c == '"';
    if (quote) {
      pending_ += '"';
      for (char c : value) {
        if (c == '"') pending_ += '"';
        pending_ += c;
      }
      pending_ += '"';
    } else {
      pending_ += value;
    }
    pending_ += last ? "\r\n" : ",";
  }

  // Bytes appended as they stand, ending the line: a list that is itself comma-separated.
  void Raw(std::string_view text) {
    pending_ += text;
    pending_ += "\r\n";
  }

  void Number(const char* prefix, unsigned value, bool last = false) {
    Field(std::string(prefix) + std::to_string(value), last);
  }

  bool EndLine() { return pending_.size() < kFlushBytes || Flush(); }

  bool Flush() {
    if (!file_.WriteAt(written_, pending_.data(), pending_.size())) return false;
    written_ += pending_.size();
    pending_.clear();
    return true;
  }

 private:
  File& file_;
  std::string pending_;
  uint64_t written_ = 0;
};

const char* LineKindPrefix(uint8_t lineKind) {
  switch (lineKind) {
    case 0:
      return "[Outline]";
    case 1:
      return "[Inline]";
    default:
      return "[None]";
  }
}

// The device numbers the two communication modes the other way round from the phone book.
unsigned CsvCommMode(uint8_t mode) { return mode == 1 ? 2 : mode == 2 ? 1 : mode; }

void WriteKojinLine(CsvWriter& csv, unsigned lineNumber, const KojinRecord& r) {
  csv.Number("K", lineNumber);
  csv.Field(r.texts[kTextName]);
  csv.Field(r.texts[kTextReading]);
  csv.Field(r.texts[kTextCompany]);
  csv.Field(std::string(LineKindPrefix(r.lineKind)) + r.texts[kTextFax]);
  csv.Field(r.ext[kExtSpeedDial]);
  csv.Field(r.texts[kTextExtra4]);
  csv.Field(r.texts[kTextExtra5]);
  csv.Field(r.texts[kTextExtra6]);
  csv.Number("", CsvCommMode(r.commMode));
  csv.Field(r.ext[kExtFCode]);
  csv.Field(r.ext[kExtFCodePassword]);
  csv.Field(r.texts[kTextBoxNumber]);
  csv.Field(r.texts[kTextBoxPassword]);
  csv.Field(r.texts[kTextRelayStation]);
  const bool relay = !r.texts[kTextRelayStation].empty();
  csv.Number("", r.relayOutput, !relay);
  if (relay) csv.Raw(r.texts[kTextRelayNumbers]);
}

void WriteGroupLine(CsvWriter& csv, unsigned lineNumber, const GroupRecord& g,
                    const std::vector<uint16_t>& kojinLine) {
  std::vector<uint16_t> lines;
  for (const uint16_t member : g.members) {
    if (IsIndividualId(member) && kojinLine[member - 1] != 0) lines.push_back(kojinLine[member - 1]);
  }
  csv.Number("G", lineNumber);
  csv.Field(g.name);
  csv.Field(g.reading);
  csv.Number("", static_cast<unsigned>(lines.size()), lines.empty());
  for (size_t i = 0; i < lines.size(); ++i) csv.Number("K", lines[i], i + 1 == lines.size());
}

}  // namespace

bool WriteCsvExport(Database& db, const ExportSelection& selection, File& out) {
  CsvWriter csv(out);
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> kojinLine(kTableSlots, 0);  // K line number of each written individual
  unsigned written = 0;
  for (uint16_t slot = 0; slot < kTableSlots; ++slot) {
    if (!selection.individuals[slot]) continue;
    KojinRecord record;
    if (!db.ReadRecord(Table::kIndividuals, slot, bytes) || RecordKind(bytes) != kRecordKindIndividual ||
        !DecodeKojinRecord(bytes, db.Is0200(), record)) {
      db.Fail(err::kCloseFailed);
      return false;
    }
    kojinLine[slot] = static_cast<uint16_t>(++written);
    WriteKojinLine(csv, written, record);
    if (!csv.EndLine()) {
      db.Fail(err::kCloseFailed);
      return false;
    }
  }
  unsigned groupLines = 0;
  for (uint16_t slot = 0; slot < kMaxGroups; ++slot) {
    if (!selection.groups[slot]) continue;
    GroupRecord record;
    if (!db.ReadRecord(Table::kGroups, slot, bytes) || RecordKind(bytes) != kRecordKindGroup ||
        !DecodeGroupRecord(bytes, record)) {
      db.Fail(err::kCloseFailed);
      return false;
    }
    WriteGroupLine(csv, ++groupLines, record, kojinLine);
    if (!csv.EndLine()) {
      db.Fail(err::kCloseFailed);
      return false;
    }
  }
  if (!csv.Flush()) {
    db.Fail(err::kCloseFailed);
    return false;
  }
  return true;
}

}  // namespace kvt::phone
