// Devices the auto-configuration stand-in reaches over SNMP: with the script value "agent" (REG_SZ,
// "host:port" of an SNMP agent) a device asks the agent through kvtdevmgmt, whose option names are
// the library's keys. Keys kvtdevmgmt does not know still come from the script.
#pragma once

#include <string>

#include "platform/win/types.h"

struct PSWContext;

// The agent the script names, or empty.
std::string QvzadcScriptedAgent();
// A kvtdevmgmt session with the agent's options read, or null when the agent does not answer.
PSWContext* QvzadcOpenAgent(const std::string& agent);
void QvzadcCloseAgent(PSWContext* context);
// The key's value from the agent: 1 read, 0 the agent does not know the key, -1 the agent failed.
int QvzadcAgentNumber(PSWContext* context, const char* key, DWORD index, bool flag, DWORD* value);
int QvzadcAgentString(PSWContext* context, const std::string& agent, const char* key, DWORD index, char* value);
