// The reader's tables and number rules: every row agrees with the stream's command table, every
// object form spans exactly its fixed part, offsets and counts outside a payload are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/emit/page_objects.h"
#include "winnt4.0/spool/parse/handlers.h"
#include "winnt4.0/spool/parse/jcl_headers.h"
#include "winnt4.0/spool/parse/object_rules.h"

namespace {

// Checks the reader's tables and number rules directly, without running a job. FormBytes adds up
// the bytes that a rule's form string stands for, and the object rule test holds that sum against
// the rule's fixed length. A letter it does not know counts as nothing, so a new form letter that
// takes bytes must be added here too. The remaining tests hand small made-up inputs to the
// checking functions, with values on both sides of each limit.
DWORD FormBytes(const char* form) {
  DWORD bytes = 0;
  for (; *form != '\0'; ++form) {
    // A form "hK", for example, adds 2 and 4 and gives 6.
    switch (*form) {
      case 'b':
      case '-':
        bytes += 1;
        break;
      case 'h':
      case 'k':
        bytes += 2;
        break;
      case 'l':
      case 'K':
      case 'C':
      case 'F':
        bytes += 4;
        break;
      default:
        break;
    }
  }
  return bytes;
}

TEST(ParseRules, EveryRowIsAStreamCommandAndUnique) {
  std::set<WORD> seen;
  for (size_t i = 0; i < kParseTableRows; ++i) {
    const ParseRow& row = ParseTable[i];
    SCOPED_TRACE(i);
    EXPECT_NE(row.handler, nullptr);
    EXPECT_TRUE(seen.insert(row.code).second) << "code listed twice";
    EXPECT_NE(kvt::stream::FindCommand(row.code), nullptr) << "code unknown to the stream";
  }
  // The table holds one more row than the count says, and its null handler marks the end.
  EXPECT_EQ(ParseTable[kParseTableRows].handler, nullptr);
}

TEST(ParseRules, ObjectFormsSpanTheirFixedPartAndAgreeWithTheStream) {
  for (const ObjectRule& rule : ObjectRules()) {
    // The low byte of a code is its first letter: 0x5042 reads as "BP".
    const std::string name{static_cast<char>(rule.code & 0xFF), static_cast<char>(rule.code >> 8)};
    SCOPED_TRACE(name);
    EXPECT_EQ(FormBytes(rule.form), rule.fixed);
    // The reader checks a payload from its fixed part alone: every count and offset must lie in it.
    for (const VariablePart& part : rule.parts) {
      // A slot without a part has no count or offset to check.
      if (part.length == PartLength::None) continue;
      // The end of the count field is its position plus its width, so a two-byte count at 0 ends
      // at 2.
      const DWORD countEnd = part.countAt + (part.length == PartLength::U32 ? 4u
                                             : part.length == PartLength::U8IfDash ? 1u
                                             : part.length == PartLength::MaskRows ? 4u : 2u);
      EXPECT_LE(countEnd, rule.fixed);
      if (part.offsetAt != kInlinePart) {
        EXPECT_LE(part.offsetAt + 4u, rule.fixed);
      }
    }
    const auto* command = kvt::stream::FindCommand(rule.code);
    ASSERT_NE(command, nullptr);
    // Only a command of fixed length can be compared here; for the others the form alone confirms
    // the fixed part.
    if (command->kind == kvt::stream::KvtLengthKind::Fixed) {
      EXPECT_EQ(command->length, rule.fixed);
    }
  }
}

TEST(ParseRules, PartsOutsideThePayloadAreRefused) {
  const ObjectRule* lineTo = FindObjectRule(kvt::stream::KvtLineTo);
  ASSERT_NE(lineTo, nullptr);
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    bool fits;
  };
  // The fixed part is a two-byte count and a four-byte offset, and each point takes four bytes.
  // Two points at offset 6 thus end at 14, exactly the payload's size, while three would need 18
  // of the 10 bytes present. Offset 0xFFFFFFFC plus four bytes is 0 in 32 bits, so a check on the
  // plain sum would let it through.
  const Case cases[] = {
      {"two points", {2, 0, 6, 0, 0, 0, 1, 0, 1, 0, 2, 0, 2, 0}, true},
      {"no points", {0, 0, 6, 0, 0, 0}, true},
      {"offset past the end", {1, 0, 10, 0, 0, 0, 1, 0, 1, 0}, false},
      {"offset into the fixed part", {1, 0, 2, 0, 0, 0, 1, 0, 1, 0}, false},
      {"offset that wraps", {1, 0, 0xFC, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0}, false},
      {"count beyond the data", {3, 0, 6, 0, 0, 0, 1, 0, 1, 0}, false},
      {"bytes trailing the points", {1, 0, 6, 0, 0, 0, 1, 0, 1, 0, 9}, false},
      {"shorter than the fixed part", {1, 0, 6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartSpan spans[2];
    EXPECT_EQ(LocateParts(*lineTo, c.payload.data(), static_cast<DWORD>(c.payload.size()), spans), c.fits);
  }
}

TEST(ParseRules, PageSizesRoundToOneDecimalOnBothSidesOfZero) {
  // Halves round away from zero. Adding 0.5 to the tenths and truncating would turn -210.05 into
  // -210.0 instead of -210.1.
  const std::pair<float, float> cases[] = {
      {210.04f, 210.0f}, {210.05f, 210.1f}, {-210.04f, -210.0f}, {-210.05f, -210.1f},
      {0.0f, 0.0f},      {0.04f, 0.0f},     {-0.05f, -0.1f},     {297.0f, 297.0f},
  };
  for (const auto& [value, rounded] : cases) {
    // No case expects 1.0, so a result left unwritten fails.
    float out = 1.0f;
    ASSERT_TRUE(RoundPageDimension(value, &out)) << value;
    EXPECT_FLOAT_EQ(out, rounded) << value;
  }
}

TEST(ParseRules, PageSizesThatAreNoNumberOrTooLargeToRoundAreRefused) {
  // Read as a little-endian float, these bytes are about -6.5e32: a finite number, which a test
  // for NaN and infinity alone would miss.
  float fromBytes;  // ea 00 ff f5, the page length of a stream the fuzzer made
  const uint8_t bytes[] = {0xea, 0x00, 0xff, 0xf5};
  std::memcpy(&fromBytes, bytes, 4);
  // A hundred times 21474840 is 2147484000, just above the largest signed 32-bit integer,
  // 2147483647.
  for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), fromBytes, 21474840.0f, -21474840.0f}) {
    float out = 1.0f;
    EXPECT_FALSE(RoundPageDimension(value, &out)) << value;
  }
  float out = 0;
  // A hundred times this value is 2147483000, which still fits a signed 32-bit integer.
  EXPECT_TRUE(RoundPageDimension(21474830.0f, &out));
}

TEST(ParseRules, JobHeaderBlocksMustHoldTheirEntriesAndOffsets) {
  // Builds a block with the placeholder offset right behind the entries. Writes past the end are
  // dropped, so cut-off blocks and absurd counts can be made without touching other memory.
  auto block = [](uint32_t count, uint32_t entrySize, uint32_t textLength, uint32_t placeholder, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    auto put = [&bytes](size_t at, uint32_t value) {
      for (int i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(0, count);
    put(4, entrySize);
    put(16, textLength);
    put(16 + static_cast<size_t>(count) * entrySize, placeholder);
    return bytes;
  };
  const auto fits = [](const std::vector<uint8_t>& bytes) {
    return JclHeadersFit(bytes.data(), static_cast<DWORD>(bytes.size()));
  };
  // The 40 bytes are 16 of header, one entry of 20 and one offset of 4. The entry spends 4 bytes
  // on its text length, which leaves 16 for text.
  EXPECT_TRUE(fits(block(1, 20, 16, 4, 40)));
  EXPECT_FALSE(fits(block(1, 20, 17, 0, 40))) << "text longer than its entry";
  EXPECT_FALSE(fits(block(1, 20, 16, 0, 39))) << "offsets table cut off";
  EXPECT_FALSE(fits(block(1, 20, 10, 11, 40))) << "placeholder past the text";
  // The entries would take 0x500000000 bytes, which is 0 in 32 bits, so a narrow product would
  // make the block look empty.
  EXPECT_FALSE(fits(block(0x40000000, 20, 0, 0, 40))) << "count far beyond the block";
}

}  // namespace

namespace {

TEST(PageObjects, PageDirectionsGiveTheirMatricesAndOthersNone) {
  // Directions 1 and 2 keep the axes and 3 and 4 swap them; within each pair the signs are
  // opposite.
  const std::pair<DWORD, std::array<int16_t, 6>> cases[] = {
      {1, {1, 0, 0, -1, 0, 0}}, {2, {-1, 0, 0, 1, 0, 0}}, {3, {0, 1, 1, 0, 0, 0}}, {4, {0, -1, -1, 0, 0, 0}}};
  for (const auto& [direction, expected] : cases) {
    // No expected matrix is all zeros, so one left untouched fails.
    int16_t matrix[6] = {};
    ASSERT_TRUE(PaperDirectionMatrix(direction, matrix)) << direction;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), matrix)) << direction;
  }
  int16_t matrix[6] = {};
  // 0 and 5 are the nearest values outside the four directions.
  EXPECT_FALSE(PaperDirectionMatrix(0, matrix));
  EXPECT_FALSE(PaperDirectionMatrix(5, matrix));
}

}  // namespace
