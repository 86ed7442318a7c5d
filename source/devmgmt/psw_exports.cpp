// The PSW* exports over one PSWContext per caller.
#include <cstdio>
#include <cstring>
#include <new>

#include "devmgmt/address_text.h"
#include "devmgmt/device_finder.h"
#include "devmgmt/psw.h"
#include "devmgmt/psw_result.h"
#include "devmgmt/tessaly_option.h"

using namespace kvt::devmgmt;

// Owns both objects. After a successful PSWInit the finder is not null, while device stays null
// until PSWInitDevice. A community that starts with a null character counts as not set and is not
// handed on.
struct PSWContext {
  CPSWTessalyOption* device = nullptr;
  CPSWDeviceFinder* finder = nullptr;
  char find_community[256] = {};
  char option_community[256] = {};
};

namespace {

constexpr const char* kBroadcastAddress = "255.255.255.255";
constexpr size_t kOptionTextSize = 256;

// The test guards searches with an explicit address; a null address bypasses it because the
// protocol is then replaced.
bool KnownProtocol(int32_t protocol) {
  return protocol == CPSWDevCommOption::kProtocolUdpIp || protocol == CPSWDevCommOption::kProtocolIpx;
}

}  // namespace

int32_t PSWInit(PSWContext** context) {
  if (!context) return kPswBadArgument;
  *context = nullptr;
  auto* created = new (std::nothrow) PSWContext;
  // This failure is the positive kPswInitNoMemory (3), while a finder that cannot be allocated
  // gives kPswNoMemory (-3).
  if (!created) return kPswInitNoMemory;
  created->finder = new (std::nothrow) CPSWDeviceFinder;
  if (!created->finder) {
    // The half-built context is freed here, as the caller gets only null and could not free it.
    delete created;
    return kPswNoMemory;
  }
  *context = created;
  return kPswSuccess;
}

// Accepts null, so it may follow a failed PSWInit. The device is ended through destroy() and not
// delete, in the same way as in PSWInitDevice.
void PSWUnInit(PSWContext* context) {
  if (!context) return;
  if (context->device) context->device->destroy();
  delete context->finder;
  delete context;
}

int32_t PSWCommandString(PSWContext* context, const char* command, const char* text) {
  if (!context || !command || !text) return kPswBadArgument;
  char* target = nullptr;
  if (std::strcmp(command, "CmdSetCommunityGetOption") == 0) target = context->option_community;
  else if (std::strcmp(command, "CmdSetCommunityFind") == 0) target = context->find_community;
  else return kPswUnknownName;
  // Both buffers are 256 bytes, so the size of option_community holds for either target; if one is
  // resized, this line has to change. A longer text is cut to 255 characters and terminated.
  std::snprintf(target, sizeof context->option_community, "%s", text);
  return kPswSuccess;
}

int32_t PSWCommandInteger(PSWContext* context, const char* command, int32_t value) {
  if (!context || !value) return kPswBadArgument;
  (void)command;
  return kPswUnknownName;  // no integer command exists
}

int32_t PSWFindDeviceSNMP(PSWContext* context, const char* address, int32_t protocol, uint32_t number1,
                          uint32_t number2, int32_t* count) {
  if (!context || !count) return kPswBadArgument;
  // The protocol is overwritten along with the address, so the pair agrees in the check further
  // down whatever the caller passed.
  if (!address) {
    address = kBroadcastAddress;
    protocol = CPSWDevCommOption::kProtocolUdpIp;
  } else if (!KnownProtocol(protocol)) {
    return kPswUnknownName;
  }
  // The form of the address must fit the protocol: an IPX address with the UDP/IP protocol is
  // refused before the finder is called.
  if (ParseAddressKind(address) != protocol) return kPswBadArgument;
  // Handed over at each search, so a community set after PSWInit still takes effect.
  if (context->find_community[0]) context->finder->SetCommunity(context->find_community);
  return context->finder->Find(address, protocol, number1, number2, count);
}

int32_t PSWFindAddFilter(PSWContext* context, const char* sys_object_id_prefix) {
  if (!context || !sys_object_id_prefix) return kPswBadArgument;
  context->finder->AddFilter(sys_object_id_prefix);
  return kPswSuccess;
}

void PSWFindClearFilter(PSWContext* context) {
  if (context) context->finder->ClearFilters();
}

void PSWFindResetPosition(PSWContext* context) {
  if (context) context->finder->ResetPosition();
}

// Returns 0 both when the finder has no further device and when an argument is null. No sizes are
// passed, so the buffers must have the lengths given in psw.h.
int16_t PSWGetDeviceNext(PSWContext* context, char* address, char* model_name, char* text, char* sys_object_id) {
  if (!context || !address || !model_name || !text || !sys_object_id) return 0;
  return context->finder->Next(address, model_name, text, sys_object_id) ? 1 : 0;
}

int32_t PSWInitDevice(PSWContext* context, const char* address, int32_t protocol, uint32_t number1,
                      uint32_t number2) {
  if (!context || !address || ParseAddressKind(address) != protocol) return kPswBadArgument;
  // Created before the old device is destroyed: when memory runs out, the context keeps the device
  // it had.
  auto* device = new (std::nothrow) CPSWTessalyOption;
  if (!device) return kPswNoMemory;
  // The device it replaces must not stay reachable.
  if (context->device) context->device->destroy();
  // Stored before Init runs, so the context owns the device even when Init fails, and later calls
  // then reach this device instead of returning kPswNoDevice.
  context->device = device;
  // Must come before Init, which already queries the device for its sysObjectID.
  if (context->option_community[0]) device->SetCommunityStr(context->option_community);
  return device->Init(protocol, address, number1, number2, 0);
}

int16_t PSWIsSupportedOID(PSWContext* context, const char* oid) {
  if (!context) return kPswBadArgument;
  if (!context->device) return 0;
  return context->device->is_supported_OID(oid) ? 1 : 0;
}

int32_t PSWRefreshOptions(PSWContext* context) {
  if (!context) return kPswBadArgument;
  if (!context->device) return kPswNoDevice;
  return context->device->refresh_options();
}

// The index goes unused because boolean options are device-wide. The bool becomes 1 or 0, and
// *value is written only on success.
int32_t PSWGetOptionValueBoolean(PSWContext* context, const char* name, uint16_t, int16_t* value) {
  if (!context || !name || !value) return kPswBadArgument;
  if (!context->device) return kPswNoDevice;
  bool answer = false;
  int32_t code = context->device->get_option(name, &answer, 0);
  if (code == kPswSuccess) *value = answer ? 1 : 0;
  return code;
}

// The index matters only for tray options such as "InputTrayMediaSize"; device-wide names ignore
// it.
int32_t PSWGetOptionValueInteger(PSWContext* context, const char* name, uint16_t index, int32_t* value) {
  if (!context || !name || !value) return kPswBadArgument;
  if (!context->device) return kPswNoDevice;
  return context->device->get_option(name, value, index);
}

int32_t PSWGetOptionValueUInteger(PSWContext* context, const char* name, uint16_t index, uint32_t* value) {
  if (!context || !name || !value) return kPswBadArgument;
  if (!context->device) return kPswNoDevice;
  return context->device->get_option(name, value, index);
}

int32_t PSWGetOptionValueString(PSWContext* context, const char* name, uint16_t index, char* buffer) {
  if (!context || !name || !buffer) return kPswBadArgument;
  if (!context->device) return kPswNoDevice;
  const char* text = nullptr;
  int32_t code = context->device->get_option(name, &text, index);
  // Copies the text, so the caller's buffer does not depend on the device object afterwards. At
  // most 255 characters and a terminator are written; on failure the buffer is left as it was.
  if (code == kPswSuccess) std::snprintf(buffer, kOptionTextSize, "%s", text);
  return code;
}

// Finds out by trying: a datagram socket of the wanted kind is created and released again at once.
// An unknown protocol number gives 0 without an attempt.
int16_t PSWTransportAvailable(int32_t protocol) {
  NPmcNetAddress::EProtocol kind;
  if (protocol == CPSWDevCommOption::kProtocolUdpIp) kind = NPmcNetAddress::eUdpIp;
  else if (protocol == CPSWDevCommOption::kProtocolIpx) kind = NPmcNetAddress::eIpx;
  else return 0;
  IPmcDataGramSocket* socket = nullptr;
  if (pmc_create_data_gram_socket(kind, &socket) != NPmcResult::eSuccess || !socket) return 0;
  socket->release();
  return 1;
}
