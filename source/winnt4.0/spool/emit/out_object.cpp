#include "winnt4.0/spool/emit/out_object.h"

#include <bit>
#include <cstring>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/emit/object_form.h"
#include "winnt4.0/spool/emit/out_form_overlay.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/parse/object_rules.h"

namespace {

constexpr float kComponentScale = 1.0f / 255.0f;  // bit pattern 0x3B808081
constexpr size_t kSwapChunk = 1024;

// Copies whole elements of `element` bytes, each with its bytes in reverse order.
uint16_t Swapped(uint16_t word) { return __builtin_bswap16(word); }
uint32_t Swapped(uint32_t word) { return __builtin_bswap32(word); }

// Sixteen bytes at a time: every word of the lane reversed in place, the lanes in the machine's
// vector registers where it has them.
using WordLanes16 = uint16_t __attribute__((vector_size(16)));
using WordLanes32 = uint32_t __attribute__((vector_size(16)));
WordLanes16 SwappedLanes(WordLanes16 lanes) { return (lanes << 8) | (lanes >> 8); }
WordLanes32 SwappedLanes(WordLanes32 lanes) {
  lanes = ((lanes & 0x00FF00FFu) << 8) | ((lanes >> 8) & 0x00FF00FFu);
  return (lanes << 16) | (lanes >> 16);
}

template <class Word, class Lanes>
void ReverseWords(const BYTE* from, BYTE* to, DWORD bytes) {
  DWORD i = 0;
  for (; i + sizeof(Lanes) <= bytes; i += sizeof(Lanes)) {
    Lanes lanes;
    std::memcpy(&lanes, from + i, sizeof lanes);
    lanes = SwappedLanes(lanes);
    std::memcpy(to + i, &lanes, sizeof lanes);
  }
  for (; i < bytes; i += sizeof(Word)) {
    Word word;
    std::memcpy(&word, from + i, sizeof word);
    word = Swapped(word);
    std::memcpy(to + i, &word, sizeof word);
  }
}

void ReverseElements(const BYTE* from, BYTE* to, DWORD bytes, BYTE element) {
  switch (element) {
    case 2:
      return ReverseWords<uint16_t, WordLanes16>(from, to, bytes);
    case 4:
      return ReverseWords<uint32_t, WordLanes32>(from, to, bytes);
    default:
      for (DWORD i = 0; i < bytes; i += element)
        for (BYTE j = 0; j < element; ++j) to[i + j] = from[i + element - 1 - j];
  }
}

// Gathers the small fields of one object before they go out, in a buffer of its own so that no object
// costs an allocation. A full buffer goes out early; a failed write is kept and reported by Flush.
class FieldWriter {
 public:
  explicit FieldWriter(SplJobContext* context) : context_(context) {}
  void Byte(BYTE value) {
    Room(1);
    bytes_[fill_++] = value;
  }
  // The payload bytes at each of `count` offsets, in that order.
  void Gather(const BYTE* payload, const BYTE* offsets, size_t count) {
    Room(count);
    for (size_t i = 0; i < count; ++i) bytes_[fill_++] = payload[offsets[i]];
  }
  void Float(float value) {
    Room(4);
    const DWORD bits = std::bit_cast<DWORD>(value);
    for (int shift = 24; shift >= 0; shift -= 8) bytes_[fill_++] = static_cast<BYTE>(bits >> shift);
  }
  bool Flush() {
    if (fill_ != 0 && !_PutData(context_, bytes_, static_cast<DWORD>(fill_))) failed_ = true;
    fill_ = 0;
    return !failed_;
  }
  // A variable part, each element byte-reversed when wider than a byte; a trailing odd byte is dropped.
  bool Part(const BYTE* data, DWORD length, BYTE element) {
    if (!Flush()) return false;
    if (element == 1) return length == 0 || _PutData(context_, data, length);
    const DWORD usable = length - length % element;
    BYTE chunk[kSwapChunk];
    for (DWORD done = 0; done < usable;) {
      const DWORD take = std::min<DWORD>(usable - done, kSwapChunk - kSwapChunk % element);
      ReverseElements(data + done, chunk, take, element);
      if (!_PutData(context_, chunk, take)) return false;
      done += take;
    }
    return true;
  }

 private:
  static constexpr size_t kFieldBytes = 256;
  void Room(size_t width) {
    if (fill_ + width > kFieldBytes) Flush();
  }

  SplJobContext* context_;
  BYTE bytes_[kFieldBytes];
  size_t fill_ = 0;
  bool failed_ = false;
};

void WriteComponents(FieldWriter& out, const BYTE* components, BYTE space, bool asFloat) {
  const int count = (space == 1 || space == 2) ? 4 : space == 3 ? 1 : 3;
  if (!asFloat) {
    for (int i = 0; i < count; ++i) out.Byte(components[i]);
    return;
  }
  if (space == 2) {
    out.Float(static_cast<float>(KvtU32(components)) * kComponentScale);
    return;
  }
  for (int i = 0; i < count; ++i) out.Float(static_cast<float>(components[i]) * kComponentScale);
}

}  // namespace

BOOL _PutData(SplJobContext* context, const void* bytes, DWORD count) {
  return jobOutput_spool_write(context, count, bytes) == 0;
}

BOOL OutObject(SplJobContext* context, const KvtObject* object) {
  const ObjectForm* form = FindObjectForm(object->code);
  if (form == nullptr) return FALSE;
  const BYTE* payload = object->Payload();
  PartSpan spans[2];
  if (form->partless ? object->size != form->rule->fixed : !LocateParts(*form->rule, payload, object->size, spans))
    return FALSE;

  FieldWriter out(context);
  out.Byte(static_cast<BYTE>(object->code & 0xFF));
  out.Byte(static_cast<BYTE>(object->code >> 8));
  for (const FormStep& step : form->steps) {
    const BYTE kind = step.kindAt == kNoKindByte ? 0 : payload[step.kindAt];
    switch (step.kind) {
      case FormStepKind::Fields:
        out.Gather(payload, form->sources + step.first, step.count);
        break;
      case FormStepKind::CutUnlessDash:
        if (payload[0] != 6) return out.Flush();  // a style without a dash list is its kind byte alone
        break;
      case FormStepKind::IfKind3:
        if (kind == 3) out.Gather(payload, form->sources + step.first, step.count);
        break;
      case FormStepKind::Components:
      case FormStepKind::Floats:
        WriteComponents(out, payload + step.at, kind, step.kind == FormStepKind::Floats);
        break;
      case FormStepKind::Part: {
        const PartSpan& span = spans[step.count];
        if (!out.Part(payload + span.offset, span.length, form->rule->parts[step.count].element)) return FALSE;
        break;
      }
      case FormStepKind::Invalid:
        return FALSE;
    }
  }
  if (object->code == kvt::stream::KvtRopMode) {
    context->ropKind = payload[0];
    context->ropCode = KvtU32(payload + 1);
  }
  return out.Flush();
}

KvtEmitter EmitterOf(const ObjectRule& rule) {
  return rule.code == kvt::stream::KvtFormOverlay ? OutFormOverlayF : OutObject;
}
