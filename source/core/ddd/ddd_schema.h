// The record layout of every category, field by field in file order: one table that drives the
// reader (into the in-memory records), the model compiler (from the model source) and the dump tool.
#pragma once

#include <cstddef>

#include "core/ddd/ddd_records.h"

// How a field is stored in the file and held in memory.
enum class DddField : BYTE {
  U8,
  U16,
  U32,
  Text,           // NegativeString -> DddText
  Item,           // ITEM -> DddItem
  Value,          // DEVValue -> DddValue
  ImStruct,       // u16 x, u16 y, u16 image id
  Point,          // u16 x, u16 y
  List,           // {u32 byte length, u16 count, elements} -> DddList of the element kind
  TextArray,      // u16 n, n u16 lengths, n NegativeString bodies -> DddList<LPWSTR>
  SkipBlock,      // u16 L, L bytes, not read
  Kfm,            // u32 size, size bytes -> DddBlock (full records only)
  Picture,        // u32 size, a bitmap file -> DddBlock without its file header (full only)
  Bytes,          // u16 n, n bytes -> DddBlock
  IconBytes,      // u16 n, n bytes -> DddIconRawData
  TypedValues,    // u16 n, n DEVValue -> DddList<DddTypedValue>
  GroupElements,  // u32 (skipped), u16 count, count x element size bytes, kept in the image
};

// Field flags.
constexpr BYTE DDD_FIELD_FULL_ONLY = 1;  // skipped unless the caller asks for full records

struct DddFieldDef {
  const char* name;  // key in the model source and in the dump
  DddField kind;
  WORD element;      // list element kind (DddRecordKind)
  DWORD minFormat;   // present from this format version on (0: always)
  BYTE flags;
  size_t offset;     // of the in-memory field
};

struct DddCategoryDef {
  WORD category;
  const char* name;  // key of the category in the model source and in the dump
  DWORD minFormat;   // records of the category exist from this format version on
  size_t recordSize;
  const DddFieldDef* fields;
  WORD fieldCount;
};

// The definition of categories 3-23; null for any other category.
const DddCategoryDef* dddCategoryDef(WORD category);
