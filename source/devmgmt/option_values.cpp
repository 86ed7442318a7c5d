// get_option: option names and how each value is derived from the last refresh.
#include <cstring>

#include "devmgmt/dev_comm_option.h"
#include "devmgmt/psw_result.h"

using namespace kvt::devmgmt;

namespace {

using Data = DeviceOptionData;

// A captureless lambda converts to a plain function pointer, which lets these tables be constexpr.
// The value is worked out from the stored data on the call that asks for it, so a row holds no
// state of its own.
struct BoolOption {
  const char* name;
  bool (*value)(const Data&);
};

struct IntegerOption {
  const char* name;
  int32_t (*value)(const Data&);
};

// Takes one tray entry instead of the whole data, so the caller has to resolve and range-check the
// tray index before it may call value.
struct TrayIntegerOption {
  const char* name;
  int32_t (*value)(const InputTrayEntry&);
};

// Yields a pointer and copies nothing. A caller that needs the text beyond the life of the stored
// data must copy it, as PSWGetOptionValueString does.
struct TextOption {
  const char* name;
  const char* (*value)(const Data&);
};

struct TrayTextOption {
  const char* name;
  const char* (*value)(const InputTrayEntry&);
};

// Shared by "Finisher" and "OutTrayCenter2". FinisherType tests the same two numbers on its own,
// so a further finisher number has to be added in both places to keep the answers in step.
bool HasFinisher(const Data& d) { return d.HasDevice(134) || d.HasDevice(106); }

// The punch options overlap: with 122 alone, FinisherPunch is true but FinisherPunchHole2_4 is
// false, because the latter needs 122 and 129 together; with 128 alone, FinisherPunch and
// FinisherPunchHole3 are true. OutTrayCenter2 is suppressed as soon as a finisher is present, even
// if second_center_tray is set.
constexpr BoolOption kBoolOptions[] = {
    {"Scanner", [](const Data& d) { return d.HasDevice(102); }},
    {"Copier", [](const Data& d) { return d.HasDevice(103); }},
    {"FAXUnit", [](const Data& d) { return d.HasDevice(104); }},
    {"HardDisk", [](const Data& d) { return d.HasDevice(11); }},
    {"RamDisk", [](const Data& d) { return d.HasDevice(3); }},
    {"DuplexModule", [](const Data& d) { return d.duplex_module; }},
    {"OffsetCatch", [](const Data& d) { return d.offset_catch; }},
    {"InTrayMSI", [](const Data& d) { return d.manual_feed_tray; }},
    {"InTrayHCF", [](const Data& d) { return d.HasDevice(107); }},
    {"Finisher", HasFinisher},
    {"FinisherStaple", [](const Data& d) { return d.HasDevice(121); }},
    {"FinisherPunch", [](const Data& d) { return d.HasDevice(122) || d.HasDevice(128) || d.HasDevice(129); }},
    {"FinisherPunchHole2_4", [](const Data& d) { return d.HasDevice(122) && d.HasDevice(129); }},
    {"FinisherPunchHole3", [](const Data& d) { return d.HasDevice(128); }},
    {"FinisherBooklet", [](const Data& d) { return d.HasDevice(124); }},
    {"InTrayEx1", [](const Data& d) { return d.HasDevice(110); }},
    {"OutTraySide", [](const Data& d) { return d.HasDevice(113); }},
    {"OutTrayOffsetCatch", [](const Data& d) { return d.HasDevice(132); }},
    {"OutTrayCenter2", [](const Data& d) { return d.second_center_tray && !HasFinisher(d); }},
    {"FAXISDNG4Kit", [](const Data& d) { return d.fax_g4_isdn_kit; }},
    {"FAXLineSwitchKit", [](const Data& d) { return d.fax_line_switch_kit; }},
};

// The megabyte figure is an integer division and drops the remainder: 1536 KB reads as 1.
// FinisherType tests 134 first, so a device that has both 134 and 106 reports 4, one with only 106
// reports 2, and one with neither reports 0.
constexpr IntegerOption kIntegerOptions[] = {
    {"MemorySizeInKByte", [](const Data& d) { return d.memory_kbytes; }},
    {"MemorySizeInMByte", [](const Data& d) { return d.memory_kbytes / 1024; }},
    {"FAXMaxSpeedDial", [](const Data& d) { return d.fax_max_speed_dial; }},
    {"NumberOfInputTray", [](const Data& d) { return d.input_tray_count; }},
    {"PrinterRomVersionMajor", [](const Data& d) { return d.rom_major; }},
    {"PrinterRomVersionMinor", [](const Data& d) { return d.rom_minor; }},
    {"PrinterRomVersionRevision", [](const Data& d) { return d.rom_revision; }},
    {"PaperSizeGroupSetting", [](const Data& d) { return d.paper_size_group; }},
    {"PaperSize8KSetting", [](const Data& d) { return d.paper_size_8k; }},
    {"FinisherBookletImpression", [](const Data& d) { return d.booklet_max_impressions; }},
    {"FinisherType", [](const Data& d) { return d.HasDevice(134) ? 4 : d.HasDevice(106) ? 2 : 0; }},
};

// InputTrayIndex returns the number stored in the tray entry, which need not equal the zero-based
// index the caller passed to select it.
constexpr TrayIntegerOption kTrayIntegerOptions[] = {
    {"InputTrayIndex", [](const InputTrayEntry& t) { return t.number; }},
    {"InputTrayType", [](const InputTrayEntry& t) { return t.type; }},
    {"InputTrayMediaSize", [](const InputTrayEntry& t) { return t.media_size; }},
    {"InputTrayMediaDirection", [](const InputTrayEntry& t) { return t.media_direction; }},
    {"InputTrayMaxCapacityInSheets", [](const InputTrayEntry& t) { return t.max_capacity; }},
    {"InputTrayCurrentLevelInPercent", [](const InputTrayEntry& t) { return t.level_percent; }},
    {"InputTrayMediaDimFeedDirChosen", [](const InputTrayEntry& t) { return t.dim_feed; }},
    {"InputTrayMediaDimXFeedDirChosen", [](const InputTrayEntry& t) { return t.dim_cross_feed; }},
};

constexpr TextOption kTextOptions[] = {
    {"PrinterRomVersion", [](const Data& d) -> const char* { return d.rom_version; }},
    {"SysName", [](const Data& d) -> const char* { return d.sys_name; }},
    {"NetWareSAPUnitName", [](const Data& d) -> const char* { return d.netware_unit_name; }},
};

constexpr TrayTextOption kTrayTextOptions[] = {
    {"InputTrayName", [](const InputTrayEntry& t) -> const char* { return t.name; }},
    {"InputTrayDescription", [](const InputTrayEntry& t) -> const char* { return t.description; }},
    {"InputTrayMediaType", [](const InputTrayEntry& t) -> const char* { return t.media_type; }},
};

// A linear scan with an exact, case-sensitive match, so "scanner" does not find "Scanner". N is
// deduced from the table, so adding a row needs no other change. The name must not be null,
// because strcmp reads it at once.
template <typename Row, size_t N>
const Row* Find(const Row (&table)[N], const char* name) {
  for (const Row& row : table)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

// The tray row an index selects, or null when the index is past the stored trays.
const InputTrayEntry* Tray(const Data& data, uint16_t index) {
  // Indexes are zero-based: with three trays stored, 0 to 2 select one and 3 gives null. The count
  // is the only bound checked, so it must never exceed the number of elements in input_trays.
  return index < data.input_tray_count ? &data.input_trays[index] : nullptr;
}

}  // namespace

// Device-wide names are looked up before tray names, and for them the index is ignored: "SysName"
// succeeds with index 9 even when two trays are stored.
int32_t CPSWDevCommOption::get_option(const char* name, const char** text, uint16_t index) const {
  if (!name || !text) return kPswBadArgument;
  if (const TextOption* option = Find(kTextOptions, name)) {
    *text = option->value(m_options);
    return kPswSuccess;
  }
  if (const TrayTextOption* option = Find(kTrayTextOptions, name)) {
    const InputTrayEntry* tray = Tray(m_options, index);
    // The name exists but the tray does not, which is told apart from an unknown name; *text keeps
    // its earlier value.
    if (!tray) return kPswIndexOutOfRange;
    *text = option->value(*tray);
    return kPswSuccess;
  }
  return kPswUnknownName;
}

// The overload is chosen by the type of the output pointer, so even a name from kIntegerOptions,
// such as "MemorySizeInKByte", is unknown when asked for through a uint32_t pointer.
int32_t CPSWDevCommOption::get_option(const char* name, uint32_t* value, uint16_t) const {
  if (!name || !value) return kPswBadArgument;
  return kPswUnknownName;  // the device has no unsigned options
}

// Works like the text overload but over the two integer tables. A text or boolean name is reported
// as unknown here, since the tables of the other types are not consulted.
int32_t CPSWDevCommOption::get_option(const char* name, int32_t* value, uint16_t index) const {
  if (!name || !value) return kPswBadArgument;
  if (const IntegerOption* option = Find(kIntegerOptions, name)) {
    *value = option->value(m_options);
    return kPswSuccess;
  }
  if (const TrayIntegerOption* option = Find(kTrayIntegerOptions, name)) {
    const InputTrayEntry* tray = Tray(m_options, index);
    if (!tray) return kPswIndexOutOfRange;
    *value = option->value(*tray);
    return kPswSuccess;
  }
  return kPswUnknownName;
}

// There are no boolean options per tray, so the index has no name and an out-of-range one cannot
// cause an error.
int32_t CPSWDevCommOption::get_option(const char* name, bool* value, uint16_t) const {
  if (!name || !value) return kPswBadArgument;
  if (const BoolOption* option = Find(kBoolOptions, name)) {
    *value = option->value(m_options);
    return kPswSuccess;
  }
  return kPswUnknownName;
}
