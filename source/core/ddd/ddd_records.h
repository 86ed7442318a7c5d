// In-memory records that the device-description reader hands out. Each begins with DddRecordHeader;
// the caller frees a record with ddd_Free. Records never leave the process, so they hold native
// pointers.
#pragma once

#include "core/ddd/ddd_format.h"

struct DddOpenFile;

struct DddRecordHeader {
  WORD id;
  WORD kind;
  WORD fileNumber;  // 2 main file, 1 linked file
  DddOpenFile* file;
};

// A NegativeString after decoding: size is the wide byte count with its NUL (0 when absent).
struct DddText {
  WORD size;
  LPWSTR text;
};

// A typed value as held in memory.
struct DddValue {
  BYTE type;
  WORD size;
  void* value;  // owned when owned is 1, else points into the file image
  WORD count;   // 1 for one value, n after a group was expanded, 0 without a value
  BYTE owned;
};

// A typed value held in a 4-byte slot (type 6: the owned string instead).
struct DddTypedValue {
  BYTE type;
  WORD size;
  DWORD slot;
  LPWSTR text;
  BYTE owned;
};

struct DddItem {
  WORD tag;  // first u16 of an ITEM, kept with it
  BYTE op;
  WORD ddmid;
  DddValue value;
};

struct DddCondition {
  DddItem item;
  BYTE join;
};

struct DddPoint {
  WORD x;
  WORD y;
};

struct DddImStruct {
  WORD x;
  WORD y;
  WORD imageId;
};

struct DddIndexedTray {
  WORD first;
  WORD second;
  WORD third;
};

struct DddFavoriteEntry {
  WORD ddmid;
  DddTypedValue value;
};

template <class T>
struct DddList {
  WORD count;
  T* items;  // null when count is 0
};

struct DddBlock {
  DWORD size;
  BYTE* data;  // owned
};

// Categories 3, 4.
struct DddOptionData {
  DddRecordHeader h;
  DddText name;
  BYTE selectMethod;
  WORD defaultIndex;
  WORD sizeRef;
  DddList<WORD> selectItems;
  DddList<WORD> constraints7;
  DddList<WORD> constraints8;
  WORD iconId;
  DddText secondText;
};

// Categories 5, 6.
struct DddTrayData {
  DddRecordHeader h;
  DddText name;
  WORD sizeRef;
  WORD kvtArgument;
  DddList<WORD> papers;
  DddList<WORD> feeds;
  BYTE duplex;
  DddText secondText;
  DddPoint lower;  // resolved from sizeRef: smallest and largest paper
  DddPoint upper;
};

// Categories 7, 8.
struct DddConstraintsData {
  DddRecordHeader h;
  DddItem rule;
  WORD action;
  DddText message;
  DddList<DddCondition> conditions;
  DddList<DddItem> solutions;
};

// Category 9.
struct DddImConditionData {
  DddRecordHeader h;
  DddList<DddCondition> conditions;
  DddImStruct image;
};

// Category 10.
struct DddPaperData {
  DddRecordHeader h;
  DddText name;
  BYTE kept8;
  WORD paperSizeRef;
  WORD imageableSizeRef;
  WORD marginRef;
  WORD portraitArgument;
  WORD kept16;
  BYTE duplex;
  WORD duplexSizeRef;
  WORD additionalFlag;
  // Resolved size references.
  DddPoint paperLower, paperUpper;
  DddPoint imageableLower, imageableUpper;
  DddPoint marginFirst, marginSecond;
  BYTE hasDuplexSize;
  DddPoint duplexLower, duplexUpper;
};

// Category 11.
struct DddFontData {
  DddRecordHeader h;
  DddText name;
  DddText secondName;
  DddList<LPWSTR> substitutes;
  DddList<LPWSTR> secondList;
  DddBlock kfm;  // full records only
  WORD additionalFlag;
  DddList<DddTypedValue> values;
};

// Category 12.
struct DddImageData {
  DddRecordHeader h;
  BYTE imageKind;
  WORD value1;
  WORD value2;
  DddBlock picture;  // full records only: the bitmap without its 14-byte file header
};

// Categories 13, 14.
struct DddOptionItemData {
  DddRecordHeader h;
  DddText name;
  WORD refCategory;
  WORD refId;
  WORD sizeRef;  // full records only
  DddList<WORD> constraints7;  // full records only
  DddList<WORD> constraints8;  // full records only
  DddValue value;
  WORD iconId;
};

// Category 15.
struct DddZoltData {
  DddRecordHeader h;
  WORD ddmid;
  DddList<DddCondition> conditions;
  DddText command;
  DddText argument;
  WORD additionalFlag;
};

// Category 16.
struct DddKvtData {
  DddRecordHeader h;
  DddList<DddCondition> conditions;
  BYTE first;
  BYTE second;
  DddBlock data;
};

// Category 17.
struct DddSizeData {
  DddRecordHeader h;
  DddPoint lower;
  DddPoint upper;
};

// Kind 522: icon bytes, inside an icon record or handed out alone.
struct DddIconRawData {
  DddRecordHeader h;
  DddBlock data;
};

// Category 18.
struct DddIconData {
  DddRecordHeader h;
  DddIconRawData* raw;
};

// Category 19.
struct DddPaperTypeData {
  DddRecordHeader h;
  DddText name;
  BYTE duplex;
  DddText secondText;
};

// Category 20: the elements stay inside the file image.
struct DddGroupedValues {
  DddRecordHeader h;
  WORD kept;
  BYTE elementType;
  WORD elementSize;
  WORD count;
  const BYTE* elements;
};

// Category 21.
struct DddFavoriteData {
  DddRecordHeader h;
  DddText name;
  DddList<DddFavoriteEntry> entries;
};

// Category 22.
struct DddAdcQueryData {
  DddRecordHeader h;
  WORD targetKind;
  WORD targetItem;
  BYTE valueType;
  WORD valueSize;
  BYTE queryKind;
  WORD additionalFlag;
  WORD kept;
  DddList<LPWSTR> keys;
  DddList<DddTypedValue> valueMap;
};

// Category 23.
struct DddTrayIndexData {
  DddRecordHeader h;
  DddList<DddCondition> conditions;
  DddList<DddIndexedTray> trays;
};

// Kind 1.
struct DddFileInfo {
  DddRecordHeader h;
  LPWSTR text;
  LPWSTR modelName;
  LPWSTR linkedName;
  WORD major;
  WORD minor;
  WORD build;
  DWORD formatVersion;
};

// Kind 523, built by ddma_GetGUIData.
struct DddGuiData {
  DddRecordHeader h;
  LPWSTR name;
  void* value;
  WORD valueSize;
  WORD valueType;
  DddIconRawData* icon;
};
