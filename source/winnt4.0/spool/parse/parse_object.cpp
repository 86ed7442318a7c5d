// Drawing and state commands: each becomes one object whose payload is checked against its layout
// before anything is built from it, then goes through the attribute cache to its emitter.
#include <cstring>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/colorconv/color_conv.h"
#include "winnt4.0/spool/emit/out_object.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/parse/handlers.h"
#include "winnt4.0/spool/parse/object_rules.h"
#include "winnt4.0/spool/store/page_commands.h"

namespace {

constexpr DWORD kDiscardChunk = 4096;
constexpr DWORD kLargestFixedPart = 64;

// Reads the payload into a new object of the given code; null fails the command. The fixed part
// holds every count and offset, so the whole payload is checked before the object is built, and the
// object grows with the rest of the payload as it arrives.
KvtObject* ReadObject(SplJobContext* context, const KvtCommandHeader* header, WORD code) {
  const ObjectRule* rule = FindObjectRule(code);
  if (rule == nullptr || header->length < rule->fixed || rule->fixed > kLargestFixedPart) return nullptr;
  const KvtEmitter emitter = EmitterOf(*rule);
  BYTE fixed[kLargestFixedPart];
  PartSpan spans[2];
  if (!ReadPayload(context, fixed, rule->fixed) || !LocateParts(*rule, fixed, header->length, spans)) return nullptr;
  KvtObject* object = ReadObjectPayload(context, header->length, code, emitter, fixed, rule->fixed);
  if (object != nullptr && !CheckPartContent(code, object->Payload(), header->length)) {
    KVTFreeObj(context, object);
    return nullptr;
  }
  return object;
}

}  // namespace

BOOL ParseObject(SplJobContext* context, const KvtCommandHeader* header) {
  KvtObject* object = ReadObject(context, header, KvtHeaderCode(*header));
  return object != nullptr && ColorConv(context, object);
}

BOOL ParseGeoXform(SplJobContext* context, const KvtCommandHeader* header) {
  KvtObject* object = ReadObject(context, header, kvt::stream::KvtCoordinate);
  return object != nullptr && ColorConv(context, object);
}

BOOL ParseCodeOnly(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && _PutData(context, header->code, 2);
}

BOOL ParseNothing(SplJobContext* /*context*/, const KvtCommandHeader* header) { return header->length == 0; }

BOOL ParsePaperSize(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE discard[kDiscardChunk];
  for (DWORD left = header->length; left != 0;) {
    const DWORD take = left < kDiscardChunk ? left : kDiscardChunk;
    if (!ReadPayload(context, discard, take)) return FALSE;
    left -= take;
  }
  return TRUE;
}

BOOL ParseImageLinkBegin(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && ColorConv_ImageLink(context, TRUE);
}

BOOL ParseImageLinkEnd(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && ColorConv_ImageLink(context, FALSE);
}


BOOL Parse_ctrl_setcoordinate(SplJobContext* context, const KvtCommandHeader* header) {
  KvtObject* object = ReadObject(context, header, kvt::stream::KvtCoordinate);
  if (object == nullptr) return FALSE;
  // The device transform means something only while the page is open for writing.
  if ((context->pageCtrl.jobFlags & 0x7) != 0x7) {
    KVTFreeObj(context, object);
    return TRUE;
  }
  KvtXform transform{};
  std::memcpy(transform.m, object->Payload(), sizeof(transform.m));
  const int stored = jobOutput_redirect_setcoordinate(context, transform);
  if (stored != 0) {
    KVTFreeObj(context, object);
    return stored > 0;
  }
  return ColorConv(context, object);
}
