// Field encoders of the record layout table.
#include "record_encoder.h"

#include "bitmap_builder.h"
#include "byte_writer.h"
#include "compiler.h"
#include "kfm_builder.h"
#include "source_values.h"

namespace dddc {

namespace {

// Turns one YAML record into bytes by walking the field table of its category. encodeRecord writes
// the id and passes each field the format version has to writeField, which picks an encoder by the
// field's kind; lists go on to writeElement one element at a time. All of them append to the same
// ByteWriter, so the order of the table is the order of the bytes. A length that is not known
// beforehand is written as 0 and patched once its content is there. The text passed along as what
// grows into a path that error messages use to name the faulty value.
void writeU16s(ByteWriter& out, const YAML::Node& node, size_t n, const std::string& what) {
  if (!node || !node.IsSequence() || node.size() != n) {
    throw CompileError(what + ": a list of " + std::to_string(n) + " numbers is needed");
  }
  for (size_t i = 0; i < n; ++i) out.u16(static_cast<uint32_t>(number(node[i], what, 0, 0xFFFF)));
}

void writeElement(ByteWriter& out, WORD kind, const YAML::Node& e, const std::string& what) {
  switch (kind) {
    case DDD_KIND_ID: out.u16(static_cast<uint32_t>(number(e, what, 0, 0xFFFF))); break;
    case DDD_KIND_ITEM: writeItem(out, e, what); break;
    case DDD_KIND_CONDITION:
      writeItem(out, e, what);
      // A condition is an item with one more byte behind it; a missing join is written as 0.
      out.u8(numberOr(e["join"], what + ".join", 0, 0xFF));
      break;
    case DDD_KIND_TEXT: writeText(out, e, what); break;
    case DDD_KIND_INDEXED_TRAY: writeU16s(out, e, 3, what); break;
    case DDD_KIND_TYPED_VALUE: writeDevValue(out, e, what); break;
    case DDD_KIND_FAVORITE_ENTRY:
      out.u16(static_cast<uint32_t>(number(e["id"], what + ".id", 0, 0xFFFF)));
      writeDevValue(out, e["value"], what + ".value");
      break;
    // An unknown kind has to stop the compile, since the count already written promises an element
    // here.
    default: throw CompileError(what + ": no encoder for list element kind " + std::to_string(kind));
  }
}

void writeList(ByteWriter& out, WORD kind, const YAML::Node& list, const std::string& what) {
  // Remembers where the length goes. It covers the 16-bit count and the elements: three ids give 2
  // + 6 = 8, and an empty list gives 2.
  size_t lengthAt = out.size();
  out.u32(0);
  if (given(list) && !list.IsSequence()) throw CompileError(what + ": a list is needed");
  size_t n = given(list) ? list.size() : 0;
  // The count is stored in 16 bits and would be cut off by the cast below.
  if (n > 0xFFFF) throw CompileError(what + ": too many elements");
  out.u16(static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) writeElement(out, kind, list[i], what + "[" + std::to_string(i) + "]");
  // The 4 taken off is the length field itself, which is not part of its own count.
  out.patchU32(lengthAt, static_cast<uint32_t>(out.size() - lengthAt - 4));
}

void writeTextArray(ByteWriter& out, const YAML::Node& list, const std::string& what) {
  // The bodies are built first because the count and all lengths precede the texts. Bodies of 3
  // and 5 bytes give the numbers 2, 3 and 5, then the 8 bytes.
  std::vector<std::vector<uint8_t>> bodies;
  if (list && list.IsSequence()) {
    for (const YAML::Node& t : list) bodies.push_back(negativeStringBody(t, what));
  }
  out.u16(static_cast<uint32_t>(bodies.size()));
  for (const auto& b : bodies) out.u16(static_cast<uint32_t>(b.size()));
  for (const auto& b : bodies) out.raw(b);
}

void writeField(ByteWriter& out, const DddFieldDef& f, const YAML::Node& record, const std::string& recordWhat) {
  // The output carries no field names, so position alone tells the fields apart. A number the
  // source leaves out is therefore written as 0 and not skipped.
  const YAML::Node& v = record[f.name];
  std::string what = recordWhat + "." + f.name;
  switch (f.kind) {
    case DddField::U8: out.u8(numberOr(v, what, 0, 0xFF)); break;
    case DddField::U16: out.u16(numberOr(v, what, 0, 0xFFFF)); break;
    case DddField::U32: out.u32(numberOr(v, what, 0, 0xFFFFFFFF)); break;
    case DddField::Text: writeText(out, v, what); break;
    case DddField::Item: writeItem(out, v, what); break;
    case DddField::Value: writeDevValue(out, v, what); break;
    case DddField::ImStruct:
      out.u16(numberOr(v["x"], what + ".x", 0, 0xFFFF));
      out.u16(numberOr(v["y"], what + ".y", 0, 0xFFFF));
      // Unlike the position, the image has no fallback and must be at least 1.
      out.u16(static_cast<uint32_t>(number(v["image"], what + ".image", 1, 0xFFFF)));
      break;
    case DddField::Point: writeU16s(out, v, 2, what); break;
    case DddField::List: writeList(out, f.element, v, what); break;
    case DddField::TextArray: writeTextArray(out, v, what); break;
    case DddField::SkipBlock: out.u16(0); break;
    case DddField::Kfm: {
      std::vector<uint8_t> kfm;
      // A scalar is a finished block in hexadecimal, anything else a description to build from. A
      // field left out writes the length 0 and no bytes.
      if (v && v.IsScalar()) {
        kfm = hexBytes(v, what);
      } else if (v) {
        kfm = buildKfm(v, what);
      }
      out.u32(static_cast<uint32_t>(kfm.size()));
      out.raw(kfm);
      break;
    }
    case DddField::Picture: {
      std::vector<uint8_t> bmp = v && v.IsScalar() ? bitmapFileOf(hexBytes(v, what), what) : buildBitmapFile(v, what);
      out.u32(static_cast<uint32_t>(bmp.size()));
      out.raw(bmp);
      break;
    }
    case DddField::Bytes:
    case DddField::IconBytes: {
      std::vector<uint8_t> bytes;
      if (v && v.IsScalar()) {
        bytes = hexBytes(v, what);
      } else if (v && f.kind == DddField::IconBytes) {
        bytes = buildIconDib(v, what);
      }
      // The length field has 16 bits: without this test 65536 bytes would be announced as 0.
      if (bytes.size() > 0xFFFF) throw CompileError(what + ": more than 65535 bytes");
      out.u16(static_cast<uint32_t>(bytes.size()));
      out.raw(bytes);
      break;
    }
    case DddField::TypedValues: {
      size_t n = v && v.IsSequence() ? v.size() : 0;
      out.u16(static_cast<uint32_t>(n));
      for (size_t i = 0; i < n; ++i) writeDevValue(out, v[i], what + "[" + std::to_string(i) + "]");
      break;
    }
    case DddField::GroupElements: {
      // The width of an element comes from a neighbouring field of the record, not from the list
      // itself.
      uint32_t size = numberOr(record["element_size"], recordWhat + ".element_size", 0, 0xFFFF);
      size_t lengthAt = out.size();
      out.u32(0);
      size_t n = v && v.IsSequence() ? v.size() : 0;
      out.u16(static_cast<uint32_t>(n));
      for (size_t i = 0; i < n; ++i) {
        // The range takes both signed and unsigned 32-bit numbers. A negative one is sign-extended
        // to 64 bits, so its upper bytes are 0xFF.
        auto e = static_cast<uint64_t>(number(v[i], what, -(int64_t{1} << 31), 0xFFFFFFFF));
        // Writes the low byte first: 0x1234 in four bytes gives 34 12 00 00, and -2 in two bytes
        // gives FE FF. Bytes past the eighth are 0, as a shift by 64 or more is undefined.
        for (uint32_t b = 0; b < size; ++b) out.u8(b < 8 ? static_cast<uint32_t>((e >> (8 * b)) & 0xFF) : 0);
      }
      out.patchU32(lengthAt, static_cast<uint32_t>(out.size() - lengthAt - 4));
      break;
    }
  }
}

}  // namespace

std::vector<uint8_t> encodeRecord(const DddCategoryDef& category, const YAML::Node& record, uint32_t formatVersion,
                                  const std::string& what) {
  ByteWriter out;
  out.u32(0);
  out.u16(static_cast<uint32_t>(number(record["id"], what + ".id", 0, 0xFFFF)));
  for (WORD i = 0; i < category.fieldCount; ++i) {
    const DddFieldDef& f = category.fields[i];
    // A field newer than the requested version is left out entirely, with no filler in its place.
    if (formatVersion >= f.minFormat) writeField(out, f, record, what);
  }
  // The length counts the id and the fields but not its own four bytes.
  out.patchU32(0, static_cast<uint32_t>(out.size() - 4));
  return out.bytes();
}

}  // namespace dddc
