#include "winnt4.0/spool/parse/parser.h"

#include "winnt4.0/spool/job/spl_handover.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/store/page_storing.h"

const ParseRow* FindParseRow(WORD code) {
  for (const ParseRow* row = ParseTable; row->code != 0 || row->handler != nullptr; ++row)
    if (row->code == code) return row;
  return nullptr;
}

bool ReadPayload(SplJobContext* context, void* destination, DWORD size) {
  return GetData(context, static_cast<BYTE*>(destination), size) == size;
}

DWORD WINAPI Parser(LPVOID parameter) {
  auto* context = static_cast<SplJobContext*>(parameter);
  KvtCommandHeader header{};
  while (GetData(context, reinterpret_cast<BYTE*>(&header), sizeof(header)) == sizeof(header)) {
    const ParseRow* row = FindParseRow(KvtHeaderCode(header));
    if (row == nullptr) {
      SplFailJob(context);
      break;
    }
    if (!row->handler(context, &header))
      SplFailJob(context);
    else if (jobOutput_allOpenBits(context))
      jobOutput_informEndDDI(context);
  }
  SplParserLeaves(context);
  return 0;
}
