// The C interface of kvtdevmgmt: find devices over SNMP and read their installed options.
// Texts are ANSI; results are kvtpmc's codes (0 success) or the negative codes of psw_result.h.
#pragma once

#include <cstdint>

#include "devmgmt/dev_comm_option.h"

// Opaque to callers: they only pass the pointer from PSWInit back in, and end with PSWUnInit.
struct PSWContext;

extern "C" {
// Sets *context to null on failure, and callers should test for any nonzero result, because one of
// the two memory failures is positive.
KVT_DEVMGMT_API int32_t PSWInit(PSWContext** context);
KVT_DEVMGMT_API void PSWUnInit(PSWContext* context);
// A community for finding is applied by the next PSWFindDeviceSNMP, one for options by the next
// PSWInitDevice, so set it before that call.
KVT_DEVMGMT_API int32_t PSWCommandString(PSWContext* context, const char* command, const char* text);
KVT_DEVMGMT_API int32_t PSWCommandInteger(PSWContext* context, const char* command, int32_t value);
// A null address broadcasts over UDP/IP and ignores the protocol argument.
KVT_DEVMGMT_API int32_t PSWFindDeviceSNMP(PSWContext* context, const char* address, int32_t protocol,
                                          uint32_t number1, uint32_t number2, int32_t* count);
KVT_DEVMGMT_API int32_t PSWFindAddFilter(PSWContext* context, const char* sys_object_id_prefix);
KVT_DEVMGMT_API void PSWFindClearFilter(PSWContext* context);
KVT_DEVMGMT_API void PSWFindResetPosition(PSWContext* context);
// Buffers: address 32 bytes, model name 64, text (set empty), sysObjectID 64.
KVT_DEVMGMT_API int16_t PSWGetDeviceNext(PSWContext* context, char* address, char* model_name, char* text,
                                         char* sys_object_id);
// Has to come before PSWRefreshOptions and the option getters, which otherwise return
// kPswNoDevice.
KVT_DEVMGMT_API int32_t PSWInitDevice(PSWContext* context, const char* address, int32_t protocol, uint32_t number1,
                                      uint32_t number2);
KVT_DEVMGMT_API int16_t PSWIsSupportedOID(PSWContext* context, const char* oid);
// The getters answer from the data stored by the last refresh, so call this before reading values
// and again to see changes.
KVT_DEVMGMT_API int32_t PSWRefreshOptions(PSWContext* context);
KVT_DEVMGMT_API int32_t PSWGetOptionValueBoolean(PSWContext* context, const char* name, uint16_t index,
                                                 int16_t* value);
KVT_DEVMGMT_API int32_t PSWGetOptionValueInteger(PSWContext* context, const char* name, uint16_t index,
                                                 int32_t* value);
KVT_DEVMGMT_API int32_t PSWGetOptionValueUInteger(PSWContext* context, const char* name, uint16_t index,
                                                  uint32_t* value);
// The buffer holds 256 bytes.
KVT_DEVMGMT_API int32_t PSWGetOptionValueString(PSWContext* context, const char* name, uint16_t index,
                                                char* buffer);
// Needs no context and can be called before PSWInit.
KVT_DEVMGMT_API int16_t PSWTransportAvailable(int32_t protocol);
}
