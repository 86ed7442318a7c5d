// One kvtpmc get-data object for one reader: created, set up, used and released, every failure
// traced with the name of the failing call and passed back as its code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "devmgmt/pmc_endpoint.h"
#include "platform/addons/kvtpmc/pmc.h"

namespace kvt::devmgmt {

// Traces a failed kvtpmc call (or a check of ours) and gives its code back.
int32_t TraceFailure(const char* call, int32_t code);

class GetDataSession {
 public:
  GetDataSession() = default;
  GetDataSession(const GetDataSession&) = delete;
  GetDataSession& operator=(const GetDataSession&) = delete;
  ~GetDataSession();

  int32_t Open(const PmcEndpoint& endpoint);
  int32_t Add(const char* oid, int32_t scalar = 0);
  int32_t ReadText(char* buffer, size_t size);
  int32_t ReadIntegers(int32_t* values, size_t count);

  // Walks the table of the added columns, one call of visit(row) per row of the first column.
  template <typename Visit>
  int32_t WalkRows(const char* first_oid, Visit visit) {
    IPmcResultList* list = nullptr;
    if (int32_t code = Walk(first_oid, &list)) return code;
    for (size_t at = list->begin(); at != list->end(); at = list->advance(at))
      if (const IPmcResultRow* row = list->row(at)) visit(*row);
    list->release();
    return 0;
  }

 private:
  int32_t Walk(const char* first_oid, IPmcResultList** list);

  IPmcGetData* data_ = nullptr;
};

// A cell of a walked row: an absent or unreadable integer reads as -1 (the Printer MIB's
// "unknown"), an absent text as empty; texts are cut to the field.
int32_t CellInteger(const IPmcResultRow& row, size_t column);
void CellText(const IPmcResultRow& row, size_t column, char* field, size_t size);

}  // namespace kvt::devmgmt
