#include "winnt4.0/spool/parse/parser.h"

#include "winnt4.0/spool/job/spl_handover.h"
#include "winnt4.0/spool/parse/code_index.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/store/page_storing.h"

const ParseRow* FindParseRow(WORD code) {
  static const CodeIndex<ParseRow> index(std::span<const ParseRow>(ParseTable, kParseTableRows));
  return index.Find(code);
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
