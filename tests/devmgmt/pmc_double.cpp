/*
 * Implements the kvtpmc factory functions with classes that answer from one Script held in memory.
 * A test fills the script through Current(); the finders and readers then created record the
 * address, port and communities they are given in it and return the results it holds. Objects from
 * the factories belong to their caller and end through release(). Nothing but Reset() clears the
 * script, so it has to run before each test.
 */
#include "pmc_double.h"

#include <cstdio>
#include <new>

namespace pmc_double {

namespace {

Script script;

NPmcResult::ECode Copy(const std::string& text, char* buffer, size_t size) {
  // Text that is too long is cut to size - 1 characters and still reported as a success: "1.3.6"
  // in a buffer of 4 becomes "1.3".
  std::snprintf(buffer, size, "%s", text.c_str());
  return NPmcResult::eSuccess;
}

void RecordInit(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port, uint32_t n1,
                uint32_t n2, uint32_t n3) {
  // A std::string must not be built from a null pointer, and the marker keeps null apart from an
  // empty address. Each init overwrites these fields, so they describe the latest one.
  script.init_address = address ? address : "(null)";
  script.init_protocol = protocol;
  script.init_port = port;
  script.init_numbers[0] = n1;
  script.init_numbers[1] = n2;
  script.init_numbers[2] = n3;
}

class Row final : public IPmcResultRow {
 public:
  Row(std::string address, std::string oid) : address_(std::move(address)), oid_(std::move(oid)) {}
  size_t value_count() const override { return 1; }
  NPmcResult::ECode get_integer(size_t, int32_t*) const override { return NPmcResult::eWrongType; }
  NPmcResult::ECode get_text(size_t, char* buffer, size_t size) const override { return Copy(oid_, buffer, size); }
  // The value's own name is sysObjectID.0, whatever was asked for; the scripted OID is the value
  // itself.
  NPmcResult::ECode get_oid_text(size_t, char* buffer, size_t size) const override {
    return Copy("1.3.6.1.2.1.1.2.0", buffer, size);
  }
  NPmcResult::ECode get_address_text(char* buffer, size_t size) const override { return Copy(address_, buffer, size); }

 private:
  std::string address_, oid_;
};

class List final : public IPmcResultList {
 public:
  std::vector<Row> rows;
  // Deletes the list itself, so it must come from new and must not be used afterwards.
  void release() override { delete this; }
  size_t begin() const override { return 0; }
  size_t end() const override { return rows.size(); }
  // Points into the vector, so the row is valid until the list is released or rows changes. A
  // position at or past the end gives null.
  const IPmcResultRow* row(size_t at) const override { return at < rows.size() ? &rows[at] : nullptr; }
  size_t advance(size_t at) const override { return at + 1; }
};

class Finder final : public IPmcFindDeviceSnmp {
 public:
  void release() override {
    ++script.finders_released;
    delete this;
  }
  NPmcResult::ECode set_community(const char* community) override {
    script.communities.push_back(community);
    return NPmcResult::eSuccess;
  }
  NPmcResult::ECode init(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port, uint32_t n1,
                         uint32_t n2, uint32_t n3) override {
    // Recorded before the result is returned, so a scripted failure still shows what was passed.
    RecordInit(address, protocol, port, n1, n2, n3);
    return script.finder_init_result;
  }
  NPmcResult::ECode add_oid_string(const char*) override { return NPmcResult::eSuccess; }
  NPmcResult::ECode send_broad_cast(IPmcResultList** list) override {
    // A failure code returns before the list is made, leaving *list as the caller had it.
    if (script.broadcast_result) return script.broadcast_result;
    auto* answers = new List;
    // Copies the answers, so a later change to the script does not reach a list already handed
    // out.
    for (auto& [address, oid] : script.answers) answers->rows.emplace_back(address, oid);
    *list = answers;
    return NPmcResult::eSuccess;
  }
};

class GetData final : public IPmcGetData {
 public:
  void release() override { delete this; }
  NPmcResult::ECode set_community(const char* community) override {
    script.communities.push_back(community);
    return NPmcResult::eSuccess;
  }
  NPmcResult::ECode init(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port, uint32_t n1,
                         uint32_t n2, uint32_t n3) override {
    RecordInit(address, protocol, port, n1, n2, n3);
    // Succeeds whatever finder_init_result says; that setting is for finders alone.
    return NPmcResult::eSuccess;
  }
  // The OID is dropped, which is why get_text gives the same scalar_text for every object.
  NPmcResult::ECode add_oid_string(const char*, int32_t) override { return NPmcResult::eSuccess; }
  NPmcResult::ECode get_data(IPmcResultList*, const char*) override { return NPmcResult::eNoSuchName; }
  NPmcResult::ECode get_text(char* buffer, size_t size) override { return Copy(script.scalar_text, buffer, size); }
  NPmcResult::ECode get_integers(int32_t*, size_t) override { return NPmcResult::eNoSuchName; }
  NPmcResult::ECode get_integer(int32_t*) override { return NPmcResult::eNoSuchName; }
};

}  // namespace

Script& Current() { return script; }
// Assigns to the same object, so a reference taken earlier from Current() stays valid and sees the
// cleared values.
void Reset() { script = Script{}; }

}  // namespace pmc_double

using pmc_double::script;

IPmcFindDeviceSnmp* pmc_create_find_device_snmp(NPmcResult::ECode* code) {
  *code = NPmcResult::eSuccess;
  ++script.finders_created;
  return new pmc_double::Finder;
}

IPmcGetData* pmc_create_get_data(NPmcResult::ECode* code) {
  *code = NPmcResult::eSuccess;
  return new pmc_double::GetData;
}

// Hands out an empty list, which the caller must release.
IPmcResultList* pmc_ordinal_8(NPmcResult::ECode* code) {
  *code = NPmcResult::eSuccess;
  return new pmc_double::List;
}

// Fails without writing to the socket pointer.
NPmcResult::ECode pmc_create_data_gram_socket(NPmcNetAddress::EProtocol, IPmcDataGramSocket**) {
  return NPmcResult::eProtocolUnavailable;
}

// Keeps just the text, in call order; the other arguments and the result code are ignored.
void pmc_ordinal_204(const char*, int32_t, const char* text, NPmcResult::ECode) { script.traces.push_back(text); }
