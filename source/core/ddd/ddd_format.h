// The device-description data file format: fixed positions, the printer-information element table,
// the category order, record kinds, value types and format-version thresholds. The reader and the
// model compiler both take the format from here.
#pragma once

#include "platform/win/types.h"

// Reader results (16-bit). Plain WORD constants, so that they mix with WORD results in expressions.
constexpr WORD DDD_OK = 0;
constexpr WORD DDD_ERR_FORMAT = 1;  // bad argument, file not open, read past the end, format error
constexpr WORD DDD_ERR_NOT_FOUND = 2;
constexpr WORD DDD_ERR_MEMORY = 4;
constexpr WORD DDD_ERR_VERSION = 8;

// File numbers carried by index entries: 2 the main file, any other value the linked file.
constexpr WORD DDD_FILE_MAIN = 2;
constexpr WORD DDD_FILE_LINKED = 1;

// FileInfo, the 224-byte header.
constexpr DWORD DDD_HEADER_TEXT_OFFSET = 0;
constexpr DWORD DDD_HEADER_TEXT_SIZE = 64;
constexpr DWORD DDD_VERSION_TEXT_OFFSET = 64;
constexpr DWORD DDD_VERSION_TEXT_SIZE = 24;
constexpr DWORD DDD_FORMAT_VERSION_OFFSET = 92;
constexpr DWORD DDD_MODEL_NAME_OFFSET = 96;
constexpr DWORD DDD_MODEL_NAME_SIZE = 64;
constexpr DWORD DDD_LINKED_NAME_OFFSET = 160;
constexpr DWORD DDD_LINKED_NAME_SIZE = 64;
constexpr DWORD DDD_HEADER_SIZE = 224;

// PrinterInfo starts right after the header; item 0 (u32) gives the distance from its end to the
// category table.
constexpr DWORD DDD_PRINTER_INFO_OFFSET = 224;
constexpr DWORD DDD_CATEGORY_BASE = 228;
constexpr WORD DDD_PRINTER_INFO_ITEMS = 40;

// One row of the printer-information element table: a count of 0 means a stored u16 count, an
// element size of 0 means each element is a NegativeString with its own u16 length.
struct DddPrinterInfoDef {
  DWORD item;
  WORD count;
  WORD size;
  const char* name;  // the model source's key for the item
};
// 41 rows, items 0-39 and the end row (item 40).
extern const DddPrinterInfoDef _def_PrinterInfo[DDD_PRINTER_INFO_ITEMS + 1];

// Named printer-information items.
enum DddPrinterInfoItem : WORD {
  DDD_PI_CATEGORY_DISTANCE = 0,
  DDD_PI_LOGO_IMAGE = 1,
  DDD_PI_DEFAULT_OPTIONS = 12,
  DDD_PI_DLL_FIRST = 17,       // items 17-22: companion files, DllNameKind 0-5
  DDD_PI_CAPABILITIES_0 = 26,
  DDD_PI_HKLM_BASE = 30,
  DDD_PI_HKCU_BASE = 33,
  DDD_PI_RESOURCE_MODULES = 35,
  DDD_PI_DLL_MORE = 36,        // DllNameKind 6-11, 14, 15
  DDD_PI_CAPABILITIES_1 = 39,
};

// Categories 3-23 in the order of the category table.
constexpr WORD DDD_CATEGORY_COUNT = 21;
inline constexpr WORD kDddCategoryOrder[DDD_CATEGORY_COUNT] = {3,  4,  5,  6,  17, 7,  8,  9,  10, 11, 12,
                                                               13, 14, 15, 16, 18, 19, 20, 21, 22, 23};
// Position of a category in the category table, or -1 when it has no table.
int dddCategoryPosition(WORD category);

enum DddCategory : WORD {
  DDD_CAT_FILEINFO = 1,
  DDD_CAT_PRINTERINFO = 2,
  DDD_CAT_DEVICE_OPTION = 3,
  DDD_CAT_DOCUMENT_ITEM = 4,
  DDD_CAT_INPUT_TRAY = 5,
  DDD_CAT_OUTPUT_TRAY = 6,
  DDD_CAT_CONFLICT = 7,
  DDD_CAT_REQUIREMENT = 8,
  DDD_CAT_IMAGE_CONDITION = 9,
  DDD_CAT_PAPER = 10,
  DDD_CAT_FONT = 11,
  DDD_CAT_IMAGE = 12,
  DDD_CAT_DEVICE_OPTION_ITEM = 13,
  DDD_CAT_DOCUMENT_OPTION_ITEM = 14,
  DDD_CAT_ZOLT = 15,
  DDD_CAT_KVT = 16,
  DDD_CAT_SIZE = 17,
  DDD_CAT_ICON = 18,
  DDD_CAT_PAPER_TYPE = 19,
  DDD_CAT_GROUPED_VALUES = 20,
  DDD_CAT_FAVORITE = 21,
  DDD_CAT_ADC_QUERY = 22,
  DDD_CAT_TRAY_INDEX = 23,
};

// Record kinds beyond the categories: elements inside records and records built by accessors.
enum DddRecordKind : WORD {
  DDD_KIND_ID = 515,
  DDD_KIND_ITEM = 517,
  DDD_KIND_IMSTRUCT = 518,
  DDD_KIND_POINT = 519,
  DDD_KIND_TEXT = 520,
  DDD_KIND_CONDITION = 521,
  DDD_KIND_ICON_RAW = 522,
  DDD_KIND_GUI_DATA = 523,
  DDD_KIND_INDEXED_TRAY = 526,
  DDD_KIND_TYPED_VALUE = 527,
  DDD_KIND_FAVORITE_ENTRY = 528,  // {DDMID, typed value} element of a favourite's list
  DDD_KIND_ANY = 0xFFFF,
};

// DEVValue types (DdmValueType plus the file's additions 7 and 128).
enum DddValueType : BYTE {
  DDD_TYPE_FLAG = 1,
  DDD_TYPE_I16 = 2,
  DDD_TYPE_U16 = 3,
  DDD_TYPE_I32 = 4,
  DDD_TYPE_U32 = 5,
  DDD_TYPE_TEXT = 6,
  DDD_TYPE_F32 = 7,
  DDD_TYPE_U8 = 8,
  DDD_TYPE_LOGFONT = 9,
  DDD_TYPE_U32_COPY = 10,
  DDD_TYPE_GROUP = 128,
};

// Format versions at which fields appear.
enum DddFormatThreshold : DWORD {
  DDD_FMT_FONT_FLAG = 0x100,
  DDD_FMT_DUPLEX = 0x200,
  DDD_FMT_SECOND_TEXT = 0x400,
  DDD_FMT_PAPER_FLAG = 0x500,
  DDD_FMT_ADC_FLAG = 0x1000,
  DDD_FMT_CAPABILITIES_1 = 0x1600,
};

// The version text packs as major << 24 | minor << 16 | build.
constexpr DWORD DFILE_PackVersion(WORD major, WORD minor, WORD build) {
  return (static_cast<DWORD>(major) << 24) | (static_cast<DWORD>(minor) << 16) | build;
}
