// The exported entry points of kvtpmc.
#include <sys/socket.h>
#include <unistd.h>

#include <new>

#include "platform/addons/kvtpmc/find_device_snmp.h"
#include "platform/addons/kvtpmc/get_data.h"
#include "platform/addons/kvtpmc/pmc.h"
#include "platform/addons/kvtpmc/result_list.h"
#include "platform/addons/kvtpmc/trace.h"

namespace {

// A socket made only to prove that the transport exists.
class DataGramSocket final : public IPmcDataGramSocket {
 public:
  explicit DataGramSocket(int fd) : fd_(fd) {}
  // The object owns its descriptor and frees itself, so it must come from new and must not be used
  // after this call.
  void release() override {
    close(fd_);
    delete this;
  }

 private:
  int fd_;
};

template <typename T>
T* Create(NPmcResult::ECode* code) {
  // The non-throwing new turns a failed allocation into a null result with eNoMemory. The code
  // pointer is optional.
  T* object = new (std::nothrow) T;
  if (code) *code = object ? NPmcResult::eSuccess : NPmcResult::eNoMemory;
  return object;
}

}  // namespace

KVTPMC_API IPmcFindDeviceSnmp* pmc_create_find_device_snmp(NPmcResult::ECode* code) {
  return Create<kvtpmc::FindDeviceSnmp>(code);
}

KVTPMC_API IPmcGetData* pmc_create_get_data(NPmcResult::ECode* code) { return Create<kvtpmc::GetData>(code); }

KVTPMC_API IPmcResultList* pmc_ordinal_8(NPmcResult::ECode* code) { return Create<kvtpmc::ResultList>(code); }

// Once the output pointer is known to be non-null it is cleared, so each later failure leaves the
// caller with null. On success the caller must release the socket.
KVTPMC_API NPmcResult::ECode pmc_create_data_gram_socket(NPmcNetAddress::EProtocol protocol,
                                                         IPmcDataGramSocket** socket_out) {
  if (!socket_out) return NPmcResult::eInvalidArgument;
  *socket_out = nullptr;
  if (protocol != NPmcNetAddress::eUdpIp) return NPmcResult::eProtocolUnavailable;
  // Close-on-exec keeps the descriptor from passing to programs the process starts.
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return NPmcResult::eSocketError;
  auto* created = new (std::nothrow) DataGramSocket(fd);
  if (!created) {
    // No object has taken over the descriptor yet, so it must be closed here or it would leak.
    close(fd);
    return NPmcResult::eNoMemory;
  }
  *socket_out = created;
  return NPmcResult::eSuccess;
}

KVTPMC_API void pmc_ordinal_204(const char* module, int32_t level, const char* text, NPmcResult::ECode code) {
  // Null texts are replaced because passing null for %s is undefined.
  kvtpmc::Trace("[%s/%d] %s failed, code %d", module ? module : "?", level, text ? text : "?", static_cast<int>(code));
}
