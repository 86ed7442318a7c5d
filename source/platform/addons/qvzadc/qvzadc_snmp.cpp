/*
 * Reads device options from an SNMP agent through a kvtdevmgmt session. The script supplies the
 * agent's address, a session is opened on it and its options are refreshed, and after that numbers
 * and strings are read by key until the session is closed. Result codes are folded into three
 * answers, so a caller can tell an unknown key from a failing agent. The network address is the
 * one key answered without asking the agent.
 */
#include "platform/addons/qvzadc/qvzadc_snmp.h"

#include <cstring>

#include "devmgmt/psw.h"
#include "devmgmt/psw_result.h"
#include "platform/addons/qvzadc/qvzadc.h"
#include "platform/win/win32.h"

namespace {

using kvt::devmgmt::kPswSuccess;
using kvt::devmgmt::kPswUnknownName;

constexpr int32_t kProtocolIp = 1;
constexpr uint32_t kTimeoutMs = 400;
constexpr uint32_t kRetries = 1;
constexpr char kNetworkAddressKey[] = "_QVZADC_NetworkAddress";

int Answer(int32_t code) {
  if (code == kPswSuccess) return 1;
  return code == kPswUnknownName ? 0 : -1;
}

}  // namespace

std::string QvzadcScriptedAgent() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kQvzadcTestKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char agent[64] = {};
  // One byte is held back so that the text ends in a zero even when the stored value has no
  // terminator.
  DWORD size = sizeof agent - 1, type = 0;
  const bool found = RegQueryValueExA(key, "agent", nullptr, &type, reinterpret_cast<BYTE*>(agent), &size) ==
                         ERROR_SUCCESS &&
                     type == REG_SZ;
  RegCloseKey(key);
  return found ? std::string(agent) : std::string();
}

PSWContext* QvzadcOpenAgent(const std::string& agent) {
  PSWContext* context = nullptr;
  if (PSWInit(&context) != kPswSuccess) return nullptr;
  // Both steps must succeed before the session is handed out. On failure it is ended here, so the
  // caller has nothing to close.
  if (PSWInitDevice(context, agent.c_str(), kProtocolIp, kTimeoutMs, kRetries) != kPswSuccess ||
      PSWRefreshOptions(context) != kPswSuccess) {
    PSWUnInit(context);
    return nullptr;
  }
  return context;
}

void QvzadcCloseAgent(PSWContext* context) {
  if (context != nullptr) PSWUnInit(context);
}

int QvzadcAgentNumber(PSWContext* context, const char* key, DWORD index, bool flag, DWORD* value) {
  if (flag) {
    int16_t answer = 0;
    const int read = Answer(PSWGetOptionValueBoolean(context, key, static_cast<uint16_t>(index), &answer));
    // The caller's value is written only on a successful read and is otherwise left as it was.
    if (read == 1) *value = answer != 0 ? 1 : 0;
    return read;
  }
  int32_t answer = 0;
  const int read = Answer(PSWGetOptionValueInteger(context, key, static_cast<uint16_t>(index), &answer));
  if (read == 1) *value = static_cast<DWORD>(answer);
  return read;
}

int QvzadcAgentString(PSWContext* context, const std::string& agent, const char* key, DWORD index, char* value) {
  std::memset(value, 0, kQvzadcStringBytes);
  // The device's address is the agent's host.
  if (std::strcmp(key, kNetworkAddressKey) == 0) {
    // "printer:161" gives "printer". Without a colon, find answers npos and the whole text is the
    // host.
    const std::string host = agent.substr(0, agent.find(':'));
    // The longest host taken is 255 bytes, which leaves the last of the cleared bytes as
    // terminator.
    if (host.size() >= kQvzadcStringBytes) return -1;
    std::memcpy(value, host.data(), host.size());
    return 1;
  }
  return Answer(PSWGetOptionValueString(context, key, static_cast<uint16_t>(index), value));
}
