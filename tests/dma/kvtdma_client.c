/* An outside program of kvtdma, written in C against the public header: it loads libkvtdma.so by
 * name and goes through every export. Exit status 0 when every check holds. */
#define _XOPEN_SOURCE 700
#include "win_ddm/kvtdma.h"

#include <dlfcn.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Helpers with C linkage for what the exports do not offer. A result of 0 means failure, and paths
   are zero-terminated UTF-16. */
int client_SetAnsiCodePage(unsigned codePage);
int client_MakeDriverTempFile(uint16_t* path);
int client_HostPath(const uint16_t* windowsPath, char* buffer, size_t size);

/* The one list of exports. It is expanded twice, once to declare a pointer p_<name> and once in
   main to fill it, so a name added here is both declared and loaded. The name must have a
   prototype in the header, because the pointer's type is taken from it. */
#define KVTDMA_EXPORTS(X)                                                                                \
  X(DllMain) X(dma_GetValue) X(dma_SetValue) X(DMA_GetValue) X(DMA_SetValue) X(DMA_GetStringData)       \
  X(DMA_SetStringData) X(DMA_GetStringData_StrLength) X(DMA_SetStringData_StrLength) X(DMA_GetLogFontData) \
  X(DMA_SetLogFontData) X(DMA_GetUserSettingInfo) X(DMA_SetUserSettingInfo) X(DMA_QueryStructSize)      \
  X(DMA_EnumDMAID_ByTargetInfo) X(DMA_GetNameFromInfo) X(DMA_AccessibleData) X(DMA_DeleteData)          \
  X(DMA_ApplyData) X(DMA_GetFaxAddressNum) X(DMA_SetFaxAddressNum) X(DMA_ExtractDocProp)                \
  X(DMA_ExtractOneTime) X(DMA_ReplaceDocProp)

/* __typeof__ does not evaluate its operand, so the program gets the header's exact signature
   without linking to the library. */
#define DECLARE(name) static __typeof__(name)* p_##name;
KVTDMA_EXPORTS(DECLARE)

static int failures = 0;
/* Counts a failure and goes on, so one run reports as many faults as it can. The condition is
   evaluated once and often contains the call under test, so this must never be compiled out the
   way assert can be. */
#define CHECK(condition)                                                  \
  do {                                                                    \
    if (!(condition)) {                                                   \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                         \
    }                                                                     \
  } while (0)

#define SLOTS 2u

/* These buffers start zeroed and are shared by the test functions through info, so values set by
   one function are still there in the next. */
static unsigned char devmode[DMA_DEVMODE_SIZE], printerData[DMA_PRINTERDATA_SIZE];
/* A header followed directly by room for SLOTS destinations; the same block is later written to a
   file as a whole. */
static unsigned char faxBlock[DMA_FAXADDRESSHEADERINFO_SIZE + SLOTS * DMA_FAXADDRESSDATA_SIZE];
static unsigned char faxStates[SLOTS], marginStates[SLOTS], stampStates[SLOTS], senderStates[SLOTS];
static unsigned char faxEntries[SLOTS][DMA_FAXADDRESSDATA_SIZE], marginEntries[SLOTS][DMA_PAPERMARGININFO_SIZE];
static unsigned char stampEntries[SLOTS][DMA_STAMPINFO_SIZE], senderEntries[SLOTS][DMA_FAXSENDERINFO_SIZE];
static DmaAccessInfo info;

/* Base64 of the text XORed with "kbre", worked out here on its own. */
static void Scrambled(const char* plain, char* out) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t n = strlen(plain), i, k;
  /* Limits the text to 64 characters. The caller's buffer needs four characters for each started
     group of three, plus the terminator. */
  unsigned char bytes[64];
  /* The key repeats every four characters. For "sec" the bytes are 0x18, 0x07 and 0x11, which the
     loop below turns into "GAcR". */
  for (i = 0; i < n; ++i) bytes[i] = (unsigned char)(plain[i] ^ "kbre"[i % 4]);
  for (i = 0; i < n; i += 3) {
    size_t left = n - i < 3 ? n - i : 3;
    unsigned long group = 0;
    for (k = 0; k < 3; ++k) group = group << 8 | (k < left ? bytes[i + k] : 0);
    /* A group of `left` bytes yields left + 1 characters and is filled up with '='. One remaining
       byte therefore gives two characters and "==". */
    for (k = 0; k < 4; ++k) *out++ = k <= left ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  *out = '\0';
}

static void SetString(uint32_t dmaId, const char* text) {
  /* The length passed does not count the terminator. */
  CHECK(p_DMA_SetStringData(&info, dmaId, text, (uint32_t)strlen(text)) == DMA_OK);
}

static void ExpectString(uint32_t dmaId, const char* expected) {
  char buffer[600];
  /* Goes in as the room in the buffer; the call may change it, so it is set anew for each read. */
  uint32_t length = sizeof buffer;
  CHECK(p_DMA_GetStringData_StrLength(&info, dmaId, buffer, &length) == DMA_OK);
  CHECK(strcmp(buffer, expected) == 0);
}

static void Numbers(void) {
  uint32_t value = 0, type = 0, size = 0, buffer = 0;
  CHECK(p_DllMain(NULL, 1, NULL) == 1);
  CHECK(p_DMA_SetValue(&info, 0x0007, 2) == DMA_OK);
  CHECK(p_DMA_GetValue(&info, 0x0007, &value) == DMA_OK && value == 2);
  /* Reads through the raw record pointers what was just set through info, which shows that both
     interfaces work on the same memory. */
  CHECK(p_dma_GetValue(0x0007, devmode, printerData, &type, &size, &buffer, NULL) == 0 && buffer == 2);
  value = 1;
  CHECK(p_dma_SetValue(0x0007, devmode, printerData, 2, 2, &value) == 0);
  /* A string item is refused by the numeric getter with an error code of its own. */
  CHECK(p_DMA_GetValue(&info, 0x0103, &value) == DMA_ERR_IS_STRING);
}

static void Strings(void) {
  char buffer[80];
  uint32_t length = 0;
  SetString(0x0103, "Ormix MF-C4500");
  ExpectString(0x0103, "Ormix MF-C4500");
  /* With no buffer the call reports the size needed. For this item that is its full 32 characters,
     not the 15 that the text and its terminator take. */
  CHECK(p_DMA_GetStringData(&info, 0x0103, NULL, &length) == DMA_ERR_BUFFER_SIZE && length == 32);
  /* Only the first 32 characters count, but they would leave no room for the terminator in an item
     of 32. */
  CHECK(p_DMA_SetStringData(&info, 0x0103, "0123456789012345678901234567890123", 32) == DMA_ERR_TOO_LONG);

  CHECK(client_SetAnsiCodePage(932));
  /* Three characters of two bytes each in code page 932. The length reported below is 7, six bytes
     and a terminator, so it counts ANSI bytes; counting UTF-16 units would give 4. */
  SetString(0x0103, "\x83\x65\x83\x58\x83\x67");
  length = sizeof buffer;
  CHECK(p_DMA_GetStringData(&info, 0x0103, buffer, &length) == DMA_OK);
  CHECK(strcmp(buffer, "\x83\x65\x83\x58\x83\x67") == 0);
  length = 0;
  CHECK(p_DMA_GetStringData_StrLength(&info, 0x0103, NULL, &length) == DMA_ERR_BUFFER_SIZE && length == 7);
  /* Later functions run with code page 1252 and pass plain ASCII text. */
  CHECK(client_SetAnsiCodePage(1252));

  SetString(DMA_ID_COVER_TITLE, "Quarterly report");
  /* Both texts are set before either is read, so an item that overwrote the other would be
     noticed. */
  SetString(DMA_ID_COVER_COMMENT, "Please call back.");
  length = sizeof buffer;
  CHECK(p_DMA_GetStringData(&info, DMA_ID_COVER_TITLE, buffer, &length) == DMA_OK);
  CHECK(strcmp(buffer, "Quarterly report") == 0);
  length = sizeof buffer;
  CHECK(p_DMA_GetStringData(&info, DMA_ID_COVER_COMMENT, buffer, &length) == DMA_OK);
  CHECK(strcmp(buffer, "Please call back.") == 0);
}

static void Passwords(void) {
  char expected[64], buffer[64];
  uint32_t length = 0;
  SetString(0x9001, "secret-12345");
  Scrambled("secret-12345", expected);
  /* Twelve bytes make four full groups, so the result is 16 characters without padding. */
  CHECK(strlen(expected) == 16);
  ExpectString(0x9001, expected);
  /* The size query answers for the plain text, 12 characters and a terminator, yet the read below
     fails even with enough room. The item comes back only in scrambled form, through
     DMA_GetStringData_StrLength. */
  CHECK(p_DMA_GetStringData(&info, 0x9001, NULL, &length) == DMA_ERR_BUFFER_SIZE && length == 13);
  length = sizeof buffer;
  CHECK(p_DMA_GetStringData(&info, 0x9001, buffer, &length) == DMA_ERR_FAILED);
}

static void Fonts(void) {
  DmaLogFontA font, back;
  uint32_t size = 0;
  /* Clears the unused bytes of the face name too, since memcmp at the end compares the whole
     structure. */
  memset(&font, 0, sizeof font);
  font.lfHeight = -30;
  font.lfWeight = 700;
  font.lfCharSet = 1;
  strcpy(font.lfFaceName, "Courier New");
  CHECK(sizeof(DmaLogFontA) == DMA_LOGFONTA_SIZE);
  /* One byte too many and one too few give different errors; only the exact 60 bytes are taken. */
  CHECK(p_DMA_SetLogFontData(&info, 0x0130, &font, 61) == DMA_ERR_TOO_LONG);
  CHECK(p_DMA_SetLogFontData(&info, 0x0130, &font, 59) == DMA_ERR_BUFFER_SIZE);
  CHECK(p_DMA_SetLogFontData(&info, 0x0130, &font, sizeof font) == DMA_OK);
  /* Leaves 60 in size, which the next call then uses as the room available. */
  CHECK(p_DMA_GetLogFontData(&info, 0x0130, NULL, &size) == DMA_ERR_BUFFER_SIZE && size == 60);
  CHECK(p_DMA_GetLogFontData(&info, 0x0130, &back, &size) == DMA_OK);
  CHECK(memcmp(&back, &font, sizeof font) == 0);
}

static void UserSettings(void) {
  unsigned char record[DMA_USERSETTINGINFO_SIZE];
  uint32_t size = sizeof record;
  strcpy(info.modelName, "Ormix MF-C4500");
  SetString(0x041E, "Owner");
  CHECK(p_DMA_GetUserSettingInfo(&info, record, &size) == DMA_OK);
  /* The text fields hold UTF-16, so on a little-endian host the first byte of each is its first
     letter: "Ormix" at offset 8 and "Owner" at 432. */
  CHECK(record[0] == 3 && record[8] == 'O' && record[432] == 'O');
  /* Seven characters and a terminator, 16 bytes in all. */
  memcpy(record + 432, u"Another", 16);
  CHECK(p_DMA_SetUserSettingInfo(&info, record) == DMA_OK);
  ExpectString(0x041E, "Another");
}

/* kind, list, entries, entry size, name, number of enumerated fields */
static void OneList(int32_t kind, unsigned char* states, void* entries, uint32_t entrySize, const char* name,
                    uint32_t fields) {
  DmaIdEntry ids[16];
  uint32_t count = 0;
  char key[64];
  uint32_t size = sizeof key;
  /* Entries lie packed one after another, so the last slot starts (SLOTS - 1) * entrySize bytes
     in. */
  unsigned char* last = (unsigned char*)entries + (SLOTS - 1) * entrySize;
  CHECK(p_DMA_QueryStructSize(kind) == (int32_t)entrySize);
  /* The first call only asks for the number of fields, and the second fills ids with that many.
     ids holds 16, so `fields` must not be larger. */
  CHECK(p_DMA_EnumDMAID_ByTargetInfo(&info, kind, &count, NULL) == DMA_ERR_BUFFER_SIZE && count == fields);
  CHECK(p_DMA_EnumDMAID_ByTargetInfo(&info, kind, &count, ids) == DMA_OK);
  /* Fills the last slot, not the first, so an export that ignored the slot argument would be
     caught by the state check that follows. */
  CHECK(p_DMA_ApplyData(&info, kind, DMA_APPLY_LAST_SLOT, name) == DMA_OK);
  CHECK(states[SLOTS - 1] == DMA_ENTRY_IN_USE);
  if (kind != DMA_KIND_FAX_ADDRESS) {
    CHECK(p_DMA_GetNameFromInfo(last, kind, &size, key) == DMA_OK && strcmp(key, name) == 0);
    CHECK(p_DMA_AccessibleData(&info, kind, name) == DMA_OK);
    /* Deleting sets the slot's state, and after that the name can no longer be found. */
    CHECK(p_DMA_DeleteData(&info, kind, name) == DMA_OK && states[SLOTS - 1] == DMA_ENTRY_DELETED);
    CHECK(p_DMA_AccessibleData(&info, kind, name) != DMA_OK);
  } else {
    /* Fax destinations are found by their position counted from 1, not by name. "2" is the slot
       just filled, and "1" is inside the list but was never filled. */
    CHECK(p_DMA_AccessibleData(&info, kind, "2") == DMA_OK);
    CHECK(p_DMA_AccessibleData(&info, kind, "1") == DMA_ERR_NO_FAX_ADDRESS);
    /* Positions outside the list name no destination either. */
    CHECK(p_DMA_AccessibleData(&info, kind, "0") == DMA_ERR_NO_FAX_ADDRESS);
    CHECK(p_DMA_AccessibleData(&info, kind, "3") == DMA_ERR_NO_FAX_ADDRESS);
    CHECK(p_DMA_ApplyData(&info, kind, DMA_APPLY_EXISTING, "0") == DMA_ERR_NO_FAX_ADDRESS);
    CHECK(p_DMA_ApplyData(&info, kind, DMA_APPLY_EXISTING, "3") == DMA_ERR_NO_FAX_ADDRESS);
  }
}

static void Lists(void) {
  uint32_t count = 0;
  SetString(0x0129, "Draft");
  SetString(0x0203, "0123456789");
  CHECK(p_DMA_SetValue(&info, 0x0223, 12) == DMA_OK);
  OneList(DMA_KIND_STAMP, stampStates, stampEntries, DMA_STAMPINFO_SIZE, "Mine", 9);
  OneList(DMA_KIND_FAX_SENDER, senderStates, senderEntries, DMA_FAXSENDERINFO_SIZE, "Office", 5);
  OneList(DMA_KIND_PAPER_MARGIN, marginStates, marginEntries, DMA_PAPERMARGININFO_SIZE, "150", 4);
  /* The name is empty because OneList reaches fax destinations by position. */
  OneList(DMA_KIND_FAX_ADDRESS, faxStates, faxEntries, DMA_FAXADDRESSDATA_SIZE, "", 14);
  /* Besides being tested here, the count of 2 is what DocumentProperties needs: its first extract
     expects the whole faxBlock in the file. */
  CHECK(p_DMA_SetFaxAddressNum(&info, 2, 0) == DMA_OK);
  CHECK(p_DMA_GetFaxAddressNum(faxBlock, &count) == DMA_OK && count == 2);
  CHECK(p_DMA_SetFaxAddressNum(&info, 1, 1) == DMA_ERR_FAILED);
}

static int ReadHostFile(const uint16_t* path, unsigned char* data, size_t size) {
  char host[1024];
  FILE* file;
  size_t read;
  if (!client_HostPath(path, host, sizeof host) || (file = fopen(host, "rb")) == NULL) return -1;
  /* Reads at most `size` bytes, so the caller's buffer has to be larger than the file it expects;
     otherwise extra bytes at the end would go unnoticed. */
  read = fread(data, 1, size, file);
  fclose(file);
  return (int)read;
}

static void DocumentProperties(void) {
  uint16_t path[260], oneTime[260];
  char ansi[260];
  /* nonDev has a 24-byte head: a 16-byte tag, a version and the length of the body. addOn has a
     20-byte head, a tag and a length, and a body of 4 zero bytes. */
  static unsigned char nonDev[24 + 3808], addOn[20 + 4], file[8192];
  static unsigned char outNonDev[4000], outAddOn[100], outFax[sizeof faxBlock];
  /* Each length goes in as the room in its buffer and comes back as the size of the block found. */
  DmaDocPropData out = {{outNonDev, sizeof outNonDev}, {outAddOn, sizeof outAddOn}, {outFax, sizeof outFax}};
  uint32_t version = 0x5030, bytes = 3808, addOnBytes = 4;
  size_t i;
  CHECK(client_MakeDriverTempFile(path) && client_MakeDriverTempFile(oneTime));
  /* Narrowing unit by unit is correct only while the path is plain ASCII. */
  for (i = 0; path[i] != 0; ++i) ansi[i] = (char)path[i];
  ansi[i] = '\0';
  /* Item 0x0176 names the file that DMA_ExtractDocProp writes and DMA_ReplaceDocProp reads; item
     0x0177 names the one for DMA_ExtractOneTime. */
  SetString(0x0176, ansi);
  for (i = 0; oneTime[i] != 0; ++i) ansi[i] = (char)oneTime[i];
  ansi[i] = '\0';
  SetString(0x0177, ansi);

  memcpy(nonDev, u"NDEV001", 16);
  memcpy(nonDev + 16, &version, 4);
  /* Counts the body alone, so 24 + 3808 must equal sizeof nonDev for the file to be split again. */
  memcpy(nonDev + 20, &bytes, 4);
  memset(nonDev + 24, 0x11, 3808);
  memcpy(addOn, u"ZPKINFO", 16);
  memcpy(addOn + 16, &addOnBytes, 4);
  CHECK(p_DMA_ExtractDocProp(&info, nonDev, sizeof nonDev, addOn, sizeof addOn, faxBlock, sizeof faxBlock) == DMA_OK);
  /* The file is the three blocks back to back with nothing between them. */
  CHECK(ReadHostFile(path, file, sizeof file) == (int)(sizeof nonDev + sizeof addOn + sizeof faxBlock));
  CHECK(p_DMA_ReplaceDocProp(&info, &out) == DMA_OK);
  CHECK(out.nonDev.length == sizeof nonDev && memcmp(outNonDev, nonDev, sizeof nonDev) == 0);
  CHECK(out.addOn.length == sizeof addOn && memcmp(outAddOn, addOn, sizeof addOn) == 0);
  CHECK(out.fax.length == sizeof faxBlock && memcmp(outFax, faxBlock, sizeof faxBlock) == 0);

  /* One destination in a block with room for two: the file still splits back, the fax block as long as
   * its one destination. */
  CHECK(p_DMA_SetFaxAddressNum(&info, 1, 0) == DMA_OK);
  CHECK(p_DMA_ExtractDocProp(&info, nonDev, sizeof nonDev, addOn, sizeof addOn, faxBlock, sizeof faxBlock) == DMA_OK);
  out.fax.length = sizeof outFax;
  CHECK(p_DMA_ReplaceDocProp(&info, &out) == DMA_OK);
  CHECK(out.fax.length == DMA_FAXADDRESSHEADERINFO_SIZE + DMA_FAXADDRESSDATA_SIZE &&
        memcmp(outFax, faxBlock, out.fax.length) == 0);
  /* A block that would not split back is not written. */
  CHECK(p_DMA_ExtractDocProp(&info, NULL, 0, addOn, sizeof addOn, NULL, 0) == DMA_ERR_FILE_FORMAT);
  /* Succeeds because the refused extract left the earlier file as it was. The lengths in `out`
     still come from the previous call and fit the same blocks. */
  CHECK(p_DMA_ReplaceDocProp(&info, &out) == DMA_OK);

  CHECK(p_DMA_ExtractOneTime(&info, faxBlock, sizeof faxBlock) == DMA_OK);
  /* Here the file holds the whole block passed in, although the count is now 1; DMA_ExtractDocProp
     cut it to one destination. */
  CHECK(ReadHostFile(oneTime, file, sizeof file) == (int)sizeof faxBlock && memcmp(file, faxBlock, sizeof faxBlock) == 0);
}

static int Remove(const char* path, const struct stat* st, int flag, struct FTW* ftw) {
  (void)st;
  (void)flag;
  (void)ftw;
  /* A result other than 0 would stop the walk. remove deletes files as well as empty directories. */
  return remove(path);
}

/* The list only points at the caller's arrays, so the tests can look at states and entries
   directly after a call. */
static void Attach(DmaEntryList* list, unsigned char* states, void* entries, uint32_t size) {
  list->count = SLOTS;
  list->entrySize = size;
  list->states = states;
  list->entries = entries;
}

int main(void) {
  const char* tmp = getenv("TMPDIR");
  char root[512];
  int madeRoot;
  void* library;
  /* A sandbox root of its own, removed at the end. */
  snprintf(root, sizeof root, "%s/kvtdmaclient.XXXXXX", tmp != NULL && *tmp != '\0' ? tmp : "/tmp");
  /* Remembered so that the clean-up at the end deletes only a directory that was made here. */
  madeRoot = mkdtemp(root) != NULL;
  /* Set before the library is loaded, so that code run at load time sees it as well. */
  if (madeRoot) setenv("KVT_ROOT", root, 1);
  /* RTLD_NOW resolves the library's functions at once, so a missing dependency is reported here
     and not in the middle of a test. */
  library = dlopen("libkvtdma.so", RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "cannot load libkvtdma.so: %s\n", dlerror());
    return 1;
  }
/* Contains a return, so it can be expanded only inside main. The lookup is case-sensitive, which
   keeps dma_GetValue and DMA_GetValue apart. */
#define LOAD(name)                                                          \
  p_##name = (__typeof__(name)*)dlsym(library, #name);                      \
  if (p_##name == NULL) {                                                   \
    fprintf(stderr, "libkvtdma.so does not export %s\n", #name);            \
    return 1;                                                               \
  }
  KVTDMA_EXPORTS(LOAD)

  info.devmode = devmode;
  info.printerData = printerData;
  info.faxAddressInfo = faxBlock;
  Attach(&info.faxAddressList, faxStates, faxEntries, DMA_FAXADDRESSDATA_SIZE);
  Attach(&info.paperMarginList, marginStates, marginEntries, DMA_PAPERMARGININFO_SIZE);
  Attach(&info.stampList, stampStates, stampEntries, DMA_STAMPINFO_SIZE);
  Attach(&info.faxSenderList, senderStates, senderEntries, DMA_FAXSENDERINFO_SIZE);

  /* The order matters, since the functions share info and its buffers: DocumentProperties relies
     on the destination count left by Lists. */
  Numbers();
  Strings();
  Passwords();
  Fonts();
  UserSettings();
  Lists();
  DocumentProperties();

  dlclose(library);
  /* FTW_DEPTH visits the contents before their directory, as remove needs it empty, and FTW_PHYS
     keeps the walk from following symbolic links out of the root. */
  if (madeRoot) nftw(root, Remove, 16, FTW_DEPTH | FTW_PHYS);
  if (failures != 0) fprintf(stderr, "%d checks failed\n", failures);
  return failures == 0 ? 0 : 1;
}
