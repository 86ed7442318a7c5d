/*
 * Compares the size and version fields of a devmode or of printer data with this driver's own, and
 * answers an empty string for a match or a message listing the found and expected values.
 */
#include "devmode_check.h"

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_merge.h"

#include <cstdio>
#include <cstring>

namespace kvt::print {
namespace {

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

}  // namespace

// `bytes` must hold at least a whole KVTDEVMODE: the copy takes that many without asking for the
// string's length.
std::string NotOurDevmode(const std::string& bytes) {
  if (wNTc_IsDevmodeOurs(bytes.data())) return "";
  KVTDEVMODE dm;
  // Copied rather than cast, since a string's buffer need not be aligned for the structure.
  std::memcpy(&dm, bytes.data(), sizeof dm);
  return "not a devmode of this driver (dmSpecVersion " + Hex(dm.dmPublic.dmSpecVersion) + ", dmSize " +
         std::to_string(dm.dmPublic.dmSize) + ", dmDriverExtra " + std::to_string(dm.dmPublic.dmDriverExtra) +
         ", driver version " + Hex(dm.wDriverVersion) + "; this driver's devmodes have " + Hex(0x0401) + ", " +
         std::to_string(kDevmodePublicSize) + ", " + std::to_string(kDevmodeExtraSize) + " and " + Hex(kDmDriverVersion) + ")";
}

// Needs at least sizeof(PrinterData) bytes. Size, structure version and driver version must all
// match.
std::string NotOurPrinterData(const std::string& bytes) {
  PrinterData data;
  std::memcpy(&data, bytes.data(), sizeof data);
  if (data.wSize == kPrinterDataSize && data.wStructVersion == kDmStructVersion && data.wDriverVersion == kDmDriverVersion) {
    return "";
  }
  return "not printer data of this driver (size " + std::to_string(data.wSize) + ", structure version " +
         Hex(data.wStructVersion) + ", driver version " + Hex(data.wDriverVersion) + "; this driver's printer data has " +
         std::to_string(kPrinterDataSize) + ", " + Hex(kDmStructVersion) + " and " + Hex(kDmDriverVersion) + ")";
}

}  // namespace kvt::print
