#include "platform/gdi/draw_record.h"

#include <atomic>
#include <mutex>

namespace {

struct DrawRecordRecord {
  std::mutex lock;
  std::atomic<bool> on{false};
  std::vector<kvt::test::DrawnPart> parts;
};

DrawRecordRecord& TheRecord() {
  static auto* record = new DrawRecordRecord();
  return *record;
}

void Note(kvt::test::DrawnPart part) {
  DrawRecordRecord& record = TheRecord();
  if (!record.on) return;
  std::lock_guard<std::mutex> guard(record.lock);
  record.parts.push_back(std::move(part));
}

}  // namespace

namespace kvt::test {

void RecordDrawing(bool on) {
  DrawRecordRecord& record = TheRecord();
  std::lock_guard<std::mutex> guard(record.lock);
  if (on) record.parts.clear();
  record.on = on;
}

std::vector<DrawnPart> DrawnParts() {
  DrawRecordRecord& record = TheRecord();
  std::lock_guard<std::mutex> guard(record.lock);
  return record.parts;
}

}  // namespace kvt::test

namespace kvt::gdi {

void NoteDrawnText(const char16_t* text, size_t count) {
  if (text != nullptr && count > 0) Note({std::u16string(text, count), nullptr, 0, 0});
}

void NoteDrawnIcon(HICON icon, LONG width, LONG height) { Note({u"", icon, width, height}); }

}  // namespace kvt::gdi
