/*
 * Records pages one after another in a single temporary file and plays them back.
 * jobData_page_startToUse sizes the arrays and opens the file; jobData_page_startToStore and
 * jobData_page_endToStore then bracket a page, and stream bytes and command blocks are appended
 * between them in the order they arrive. A reader drains the stream with
 * jobData_page_readToNextCmdBlock until it returns 0, then takes the header and its parameter, and
 * repeats until the header call reports the page's end. One cursor serves both directions, so no
 * page can be read while another is being stored.
 */
#include "winnt4.0/spool/out/page_store.h"

#include <cstring>

#include "platform/win/win32.h"
#include "winnt4.0/spool/out/job_data.h"

namespace {

constexpr DWORD kHeaderSize = sizeof(CmdBlockHeader);

// The parameter length each block type carries; the file is ours, but a damaged one must not steer
// the replay outside the page or hand a wrong-sized parameter on.
constexpr WORD kBlockParamSize[] = {kStartPageParamSize, 0, 0, kCoordinateParamSize};

PageStore& Store(JobData* data) { return data->pageStore; }
const PageStore& Store(const JobData* data) { return data->pageStore; }

void FreeArrays(PageStore& store) {
  if (store.colorRecords != nullptr) GlobalFree(store.colorRecords);
  if (store.offsets != nullptr) GlobalFree(store.offsets);
  store.colorRecords = nullptr;
  store.offsets = nullptr;
  store.capacity = 0;
}

// Room for `pages` pages; the stored pages keep their records.
bool Grow(PageStore& store, DWORD pages) {
  if (pages <= store.capacity) return true;
  // Both new arrays exist before the old ones are freed, so a failed allocation leaves the stored
  // pages readable at the old capacity. GPTR zeroes the memory, so the added slots start clear.
  auto* records = static_cast<BYTE*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(pages) * store.slotSize));
  auto* offsets = static_cast<StoredPageOffsets*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(pages) * sizeof(StoredPageOffsets)));
  if (records == nullptr || offsets == nullptr) {
    if (records != nullptr) GlobalFree(records);
    if (offsets != nullptr) GlobalFree(offsets);
    return false;
  }
  if (store.capacity != 0) {
    std::memcpy(records, store.colorRecords, static_cast<size_t>(store.capacity) * store.slotSize);
    std::memcpy(offsets, store.offsets, static_cast<size_t>(store.capacity) * sizeof(StoredPageOffsets));
  }
  FreeArrays(store);
  store.colorRecords = records;
  store.offsets = offsets;
  store.capacity = static_cast<WORD>(pages);
  return true;
}

// The index of a stored page, or -1 outside the stored range.
LONG StoredIndex(const PageStore& store, WORD page) {
  if (page < store.firstPage) return -1;
  const DWORD index = static_cast<DWORD>(page) - store.firstPage;
  return index < store.storedPages ? static_cast<LONG>(index) : -1;
}

// cmdBlock_write: the block goes at the file's end, chained from the previous block of the page.
int cmdBlock_write(PageStore& store, WORD type, WORD length, const void* parameter) {
  CmdBlockCursor& cursor = store.cursor;
  if (cursor.mode != kCursorWriting || (length != 0 && parameter == nullptr)) return -1;
  const DWORD offset = storeFile_size(&store.file);
  // The first block has no predecessor, so only its offset is kept, for the page's offsets entry.
  // A later block patches the distance field 4 bytes into the previous header: with that header at
  // 100 and this block at 182, the value 82 goes to offset 104.
  if (cursor.first == kNoCmdBlock) {
    cursor.first = offset;
  } else if (!storeFile_putU32At(&store.file, cursor.mark + 4, offset - cursor.mark)) {
    return -1;
  }
  // The last four bytes stay zero, so this block ends the chain until a later one patches its
  // distance.
  BYTE header[kHeaderSize] = {static_cast<BYTE>(type), static_cast<BYTE>(type >> 8), static_cast<BYTE>(length),
                              static_cast<BYTE>(length >> 8)};
  if (!storeFile_append(&store.file, header, kHeaderSize) || !storeFile_append(&store.file, parameter, length))
    return -1;
  if (storeFile_size(&store.file) != offset + kHeaderSize + length) return -1;
  cursor.mark = offset;
  return 0;
}

}  // namespace

// Frees the arrays it finds, so both pointers must be null or owned by the store. It does not
// close an open file, which is why jobData_page_startToUse refuses a store in use before coming
// here.
void jobData_page_enable(JobData* data) {
  PageStore& store = Store(data);
  FreeArrays(store);
  store.firstPage = 0;
  store.storedPages = 0;
  store.slotSize = 0;
  store.cursor = CmdBlockCursor{};
  store.inUse = false;
  storeFile_init(&store.file, data->resourceInstance, nullptr);
}

void jobData_page_disable(JobData* data) {
  if (Store(data).inUse) jobData_page_endToUse(data);
  FreeArrays(Store(data));
}

int jobData_page_startToUse(JobData* data, WORD firstPage, DWORD slotSize, WORD count, LPCWSTR listRoot) {
  if (data == nullptr || slotSize == 0 || Store(data).inUse) return -1;
  PageStore& store = Store(data);
  // The reset clears slotSize and firstPage, so it has to run before they are set.
  jobData_page_enable(data);
  store.slotSize = slotSize;
  store.firstPage = firstPage;
  // A count of zero still gets one slot, as jobData_page_startToStore can grow the arrays later.
  // The ceiling is 0x8000 slots, one for each page number from 0 to 0x7FFF.
  const DWORD pages = count == 0 ? 1 : count > kLastStorablePage ? kLastStorablePage + 1u : count;
  if (!Grow(store, pages)) return -1;
  storeFile_init(&store.file, data->resourceInstance, listRoot);
  if (!storeFile_open(&store.file)) {
    FreeArrays(store);
    return -1;
  }
  store.inUse = true;
  return 0;
}

int jobData_page_endToUse(JobData* data) {
  if (data == nullptr) return -1;
  PageStore& store = Store(data);
  if (data->state == kChannelPageStore) data->state = kChannelPrinter;
  FreeArrays(store);
  store.cursor = CmdBlockCursor{};
  store.storedPages = 0;
  const bool hadFile = store.inUse;
  store.inUse = false;
  // The file is closed and deleted even when the store was not in use, but 0 needs both a use to
  // end and a successful delete, so a second call in a row returns -1.
  return storeFile_closeAndDelete(&store.file) == 0 && hadFile ? 0 : -1;
}

BOOL jobData_page_isEnable(const JobData* data) {
  return data != nullptr && Store(data).inUse && storeFile_isOpen(&Store(data).file);
}

int jobData_page_startToStore(JobData* data, WORD page) {
  if (!jobData_page_isEnable(data) || data->state != kChannelPrinter) return -1;
  PageStore& store = Store(data);
  if (store.cursor.mode != kCursorIdle) return -1;
  // Strictly ascending from the first page, and never into the numbers that mean "none".
  const DWORD expected = static_cast<DWORD>(store.firstPage) + store.storedPages;
  if (page != expected || page > kLastStorablePage) return -1;
  // The flush runs while the state is still kChannelPrinter, so bytes sent before the page do not
  // end up inside it.
  if (jobData_flush(data) != 0) return -1;
  const DWORD index = store.storedPages;
  // A free slot needs no growth. Otherwise the capacity doubles plus one, as in 1, 3, 7, 15, up to
  // 0x8000, which keeps the copying in Grow rare for long jobs.
  const DWORD wanted = index < store.capacity ? index + 1 : store.capacity * 2u + 1u;
  if (!Grow(store, wanted < kLastStorablePage + 1u ? wanted : kLastStorablePage + 1u)) return -1;
  std::memset(store.colorRecords + static_cast<size_t>(index) * store.slotSize, 0, store.slotSize);
  const DWORD size = storeFile_size(&store.file);
  // The page starts out empty and without blocks; its end and first block are filled in by
  // jobData_page_endToStore.
  store.offsets[index] = {size, size, kNoCmdBlock};
  store.cursor = CmdBlockCursor{kCursorWriting, kNoCmdBlock, kNoCmdBlock, size, size};
  data->state = kChannelPageStore;
  return 0;
}

int jobData_page_endToStore(JobData* data) {
  if (data == nullptr || data->state != kChannelPageStore) return -1;
  PageStore& store = Store(data);
  // The page's bytes reach the file before the page counts as stored.
  const int flushed = jobData_flush(data) == 0 && storeFile_flush(&store.file) ? 0 : -1;
  const DWORD index = store.storedPages;
  // Taken after the flush, which can still append to the file; an earlier value would cut those
  // bytes off the page.
  store.offsets[index].end = storeFile_size(&store.file);
  store.offsets[index].firstBlock = store.cursor.first;
  store.cursor = CmdBlockCursor{};
  data->state = kChannelPrinter;
  // The count moves on even when the flush failed, so the next page number is the one accepted
  // next; only the result tells the caller about the failure.
  ++store.storedPages;
  return flushed;
}

LONG jobData_page_writeStream(JobData* data, DWORD count, const void* bytes) {
  if (!jobData_page_isEnable(data)) return -1;
  return storeFile_append(&Store(data).file, bytes, count) ? static_cast<LONG>(count) : -1;
}

// Flushing first puts the channel's earlier bytes ahead of the block, so the block marks the exact
// point in the stream where its command stood.
int jobData_page_writeCmdBlock(JobData* data, WORD type, WORD length, const void* parameter) {
  if (data == nullptr || data->state != kChannelPageStore || jobData_flush(data) != 0) return -1;
  return cmdBlock_write(Store(data), type, length, parameter);
}

int jobData_page_setPageInfo(JobData* data, WORD page, DWORD size, const void* record) {
  if (data == nullptr || record == nullptr) return -1;
  PageStore& store = Store(data);
  // The page being stored has its slot already; stored pages keep theirs.
  const bool storing = store.cursor.mode == kCursorWriting && page == store.firstPage + store.storedPages;
  // StoredIndex gives -1 for the page being stored, because storedPages does not count it yet.
  // With first page 5 and two pages stored, page 7 takes slot 2.
  const LONG index = storing ? store.storedPages : StoredIndex(store, page);
  if (index < 0 || size != store.slotSize) return -1;
  std::memcpy(store.colorRecords + static_cast<size_t>(index) * store.slotSize, record, size);
  return 0;
}

// Unlike the setter, this refuses the page still being stored. The size must equal slotSize
// exactly, not merely fit.
int jobData_page_getPageInfo(const JobData* data, WORD page, DWORD size, void* record) {
  if (data == nullptr || record == nullptr) return -1;
  const PageStore& store = Store(data);
  const LONG index = StoredIndex(store, page);
  if (index < 0 || size != store.slotSize) return -1;
  std::memcpy(record, store.colorRecords + static_cast<size_t>(index) * store.slotSize, size);
  return 0;
}

int jobData_page_startToRead(JobData* data, WORD page) {
  if (!jobData_page_isEnable(data)) return -1;
  PageStore& store = Store(data);
  const LONG index = StoredIndex(store, page);
  if (index < 0 || store.cursor.mode != kCursorIdle) return -1;
  const StoredPageOffsets& where = store.offsets[index];
  // The first stop is the first block, or the page's end when there is none. A page from 100 to
  // 400 with its first block at 150 gives 50 stream bytes before the header.
  const DWORD next = where.firstBlock == kNoCmdBlock ? where.end : where.firstBlock;
  if (where.start > where.end || next < where.start || next > where.end) return -1;
  store.cursor = CmdBlockCursor{kCursorReading, where.firstBlock, next, where.end, where.start};
  return 0;
}

LONG jobData_page_readToNextCmdBlock(JobData* data, DWORD count, void* buffer) {
  if (data == nullptr || buffer == nullptr) return -1;
  PageStore& store = Store(data);
  CmdBlockCursor& cursor = store.cursor;
  if (cursor.mode != kCursorReading || cursor.current > cursor.mark) return -1;
  const DWORD left = cursor.mark - cursor.current;
  const DWORD take = left < count ? left : count;
  if (take != 0 && !storeFile_read(&store.file, cursor.current, buffer, take)) return -1;
  cursor.current += take;
  return static_cast<LONG>(take);
}

int jobData_page_readCmdBlockHeader(JobData* data, CmdBlockHeader* header) {
  if (data == nullptr || header == nullptr) return -1;
  PageStore& store = Store(data);
  CmdBlockCursor& cursor = store.cursor;
  // The stream before the block must have been read to its end, otherwise the cursor would not
  // stand on a header.
  if (cursor.mode != kCursorReading || cursor.current != cursor.mark) return -1;
  if (cursor.current == cursor.end) return 0;
  if (static_cast<uint64_t>(cursor.current) + kHeaderSize > cursor.end) return -1;
  BYTE raw[kHeaderSize];
  if (!storeFile_read(&store.file, cursor.current, raw, kHeaderSize)) return -1;
  // The caller's header is filled before it is checked, so its fields must not be used after -1.
  // The cursor has not moved in that case.
  header->type = static_cast<WORD>(raw[0] | (raw[1] << 8));
  header->length = static_cast<WORD>(raw[2] | (raw[3] << 8));
  header->distance = static_cast<DWORD>(raw[4]) | (static_cast<DWORD>(raw[5]) << 8) |
                     (static_cast<DWORD>(raw[6]) << 16) | (static_cast<DWORD>(raw[7]) << 24);
  if (header->type >= std::size(kBlockParamSize) || header->length != kBlockParamSize[header->type]) return -1;
  const uint64_t afterBlock = static_cast<uint64_t>(cursor.current) + kHeaderSize + header->length;
  if (afterBlock > cursor.end) return -1;
  const uint64_t next = static_cast<uint64_t>(cursor.current) + header->distance;
  // The chain only moves forward, past this block, to a whole header inside the page.
  if (header->distance != 0 && (next < afterBlock || next + kHeaderSize > cursor.end)) return -1;
  // The stop jumps to the next block while the position halts at the parameter. For a block at 100
  // with a 24-byte parameter and distance 82, mark becomes 182 and current 108; the parameter ends
  // at 132 and stream bytes fill 132 to 182.
  cursor.mark = header->distance != 0 ? static_cast<DWORD>(next) : cursor.end;
  cursor.current += kHeaderSize;
  return 1;
}

// Belongs directly after the header, with the header's length as the count. The only bound here is
// the next stop, so a larger count would swallow stream bytes, and a skipped call would leave the
// parameter to be read as stream.
int jobData_page_readCmdBlockParam(JobData* data, DWORD count, void* buffer) {
  if (data == nullptr || (count != 0 && buffer == nullptr)) return -1;
  PageStore& store = Store(data);
  CmdBlockCursor& cursor = store.cursor;
  if (cursor.mode != kCursorReading || static_cast<uint64_t>(cursor.current) + count > cursor.mark) return -1;
  if (count != 0 && !storeFile_read(&store.file, cursor.current, buffer, count)) return -1;
  cursor.current += count;
  return 0;
}

void jobData_page_endToRead(JobData* data) {
  // A writing cursor is left alone, so a stray call does not break off the page being stored.
  if (data != nullptr && Store(data).cursor.mode == kCursorReading) Store(data).cursor = CmdBlockCursor{};
}
