/*
 * Runs one SNMP query through a kvtpmc object. Open creates and configures the object, Add names
 * the OIDs, and then ReadText, ReadIntegers or Walk fetches the answers. Those later methods use
 * data_ unchecked, so Open must have succeeded first. Failures pass through TraceFailure and come
 * back as a nonzero code, which lets callers leave at the first one.
 */
#include "devmgmt/pmc_session.h"

namespace kvt::devmgmt {

int32_t TraceFailure(const char* call, int32_t code) {
  pmc_trace("PSW", 1, call, static_cast<NPmcResult::ECode>(code));
  return code;
}

// Also covers an Open that failed after creating the object, since data_ is then already set; a
// session never opened holds null.
GetDataSession::~GetDataSession() {
  if (data_) data_->release();
}

int32_t GetDataSession::Open(const PmcEndpoint& endpoint) {
  NPmcResult::ECode code = NPmcResult::eSuccess;
  data_ = pmc_create_get_data(&code);
  // A null object with a zero code would otherwise be returned as success, so it is turned into
  // eNoMemory.
  if (!data_) return TraceFailure("pmc_create_get_data()", code ? code : NPmcResult::eNoMemory);
  if (endpoint.community && (code = data_->set_community(endpoint.community)))
    return TraceFailure("pGetData->set_community()", code);
  code = data_->init(endpoint.address, static_cast<IPmcNetworkAddress::EProtocol>(endpoint.protocol), endpoint.port,
                     endpoint.numbers[0], endpoint.numbers[1], endpoint.numbers[2]);
  return code ? TraceFailure("pGetData->init()", code) : 0;
}

int32_t GetDataSession::Add(const char* oid, int32_t scalar) {
  NPmcResult::ECode code = data_->add_oid_string(oid, scalar);
  return code ? TraceFailure("pGetData->add_oid_string()", code) : 0;
}

int32_t GetDataSession::ReadText(char* buffer, size_t size) {
  NPmcResult::ECode code = data_->get_text(buffer, size);
  // The buffer must hold at least one byte; a failed read leaves an empty text in it.
  if (code) buffer[0] = '\0';
  return code ? TraceFailure("pGetData->get_data()", code) : 0;
}

int32_t GetDataSession::ReadIntegers(int32_t* values, size_t count) {
  NPmcResult::ECode code = count == 1 ? data_->get_integer(values) : data_->get_integers(values, count);
  return code ? TraceFailure("pGetData->get_data()", code) : 0;
}

int32_t GetDataSession::Walk(const char* first_oid, IPmcResultList** list) {
  NPmcResult::ECode code = NPmcResult::eSuccess;
  *list = pmc_create_result_list(&code);
  if (!*list) return TraceFailure("pmc_create_result_list()", code ? code : NPmcResult::eNoMemory);
  code = data_->get_data(*list, first_oid);
  // The list is released here because WalkRows returns on a nonzero code without releasing it.
  if (code) {
    (*list)->release();
    return TraceFailure("pGetData->get_data()", code);
  }
  return 0;
}

int32_t CellInteger(const IPmcResultRow& row, size_t column) {
  int32_t value = -1;
  return row.get_integer(column, &value) == NPmcResult::eSuccess ? value : -1;
}

void CellText(const IPmcResultRow& row, size_t column, char* field, size_t size) {
  if (row.get_text(column, field, size) != NPmcResult::eSuccess) field[0] = '\0';
}

}  // namespace kvt::devmgmt
