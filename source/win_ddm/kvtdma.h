/* kvtdma: read and change the settings of the KVT print-and-fax driver by item number (DmaID),
 * manage saved stamps, fax senders, paper margins and fax destinations, and move document-property
 * data. For outside programs; plain C. Every DMA_* function returns DMA_OK or a negative code. */
#ifndef KVTDMA_H
#define KVTDMA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KVTDMA_API __attribute__((visibility("default")))
#else
#define KVTDMA_API
#endif

/* Record sizes in bytes. */
#define DMA_DEVMODE_SIZE 5348u                /* long-form devmode */
#define DMA_PRINTERDATA_SIZE 4460u
#define DMA_STAMPINFO_SIZE 308u               /* kind 2 */
#define DMA_FAXSENDERINFO_SIZE 706u           /* kind 3 */
#define DMA_PAPERMARGININFO_SIZE 20u          /* kind 4 */
#define DMA_FAXADDRESSDATA_SIZE 742u          /* kind 5 */
#define DMA_FAXADDRESSHEADERINFO_SIZE 1442u   /* kind 6 */
#define DMA_USERSETTINGINFO_SIZE 980u
#define DMA_LOGFONTA_SIZE 60u
#define DMA_MAX_FAX_DESTINATIONS 86u

/* Record kinds. */
#define DMA_KIND_ALL_ITEMS 1
#define DMA_KIND_STAMP 2
#define DMA_KIND_FAX_SENDER 3
#define DMA_KIND_PAPER_MARGIN 4
#define DMA_KIND_FAX_ADDRESS 5
#define DMA_KIND_FAX_ADDRESS_HEADER 6

/* States of a saved entry; any other value marks an unused slot. */
#define DMA_ENTRY_IN_USE 1
#define DMA_ENTRY_DELETED 2

/* Modes of DMA_ApplyData. */
#define DMA_APPLY_EXISTING 0
#define DMA_APPLY_LAST_SLOT 1

/* Flags of an enumeration entry. */
#define DMA_ITEM_STRING 0x1u
#define DMA_ITEM_FONT 0x2u

/* Password items (stored scrambled) and the cover-sheet texts of the fax destination block. */
#define DMA_ID_PASSWORD_FIRST 0x9001u
#define DMA_ID_PASSWORD_LAST 0x9008u
#define DMA_ID_COVER_TITLE 0xA001u
#define DMA_ID_COVER_COMMENT 0xA002u

/* Results. */
#define DMA_OK 1
#define DMA_ERR_NO_ITEM (-1)          /* the DmaID names no item (or no cover-sheet text) */
#define DMA_ERR_IS_STRING (-2)        /* a string item: use the string functions */
#define DMA_ERR_NOT_STRING (-3)       /* not a string (or not a font) */
#define DMA_ERR_BUFFER_SIZE (-5)      /* buffer too small or size query: the needed size is returned */
#define DMA_ERR_TOO_LONG (-6)
#define DMA_ERR_IS_FONT (-7)          /* a font item: use the font functions */
#define DMA_ERR_FAILED (-10)          /* bad argument or failure */
#define DMA_ERR_FILE_OPEN (-13)
#define DMA_ERR_FILE_WRITE (-14)
#define DMA_ERR_FILE_READ (-15)
#define DMA_ERR_FILE_FORMAT (-16)
#define DMA_ERR_ONETIME_OPEN (-17)
#define DMA_ERR_ONETIME_WRITE (-18)
#define DMA_ERR_KIND (-19)
#define DMA_ERR_NO_FAX_ADDRESS (-20)
#define DMA_ERR_NO_PAPER_MARGIN (-21)
#define DMA_ERR_NO_ENTRY (-22)        /* no stamp or sender of that name */
#define DMA_ERR_APPLY_MODE (-23)

/* A list of saved entries in the caller's memory: count states (one byte each) and count entries
 * of entrySize bytes, which must be the size of the list's record kind. */
typedef struct DmaEntryList {
  uint32_t count;
  uint32_t entrySize;
  uint8_t* states;
  void* entries;
} DmaEntryList;

/* Owned and filled by the caller; kvtdma reads it and changes only what the pointers reach. */
typedef struct DmaAccessInfo {
  uint8_t reserved[264];        /* the caller's own */
  char modelName[260];          /* ANSI; its first 31 characters become UserSettingInfo's model name */
  void* devmode;                /* long-form devmode, DMA_DEVMODE_SIZE bytes */
  void* printerData;            /* DMA_PRINTERDATA_SIZE bytes */
  uint8_t unused[8];
  void* faxAddressInfo;         /* fax destination block: header and destinations */
  DmaEntryList faxAddressList;  /* FaxAddressData entries */
  DmaEntryList paperMarginList; /* PaperMarginInfo entries */
  DmaEntryList stampList;       /* StampInfo entries */
  DmaEntryList faxSenderList;   /* FaxSenderInfo entries */
} DmaAccessInfo;

/* The LOGFONTA layout, 60 bytes. */
typedef struct DmaLogFontA {
  int32_t lfHeight;
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char lfFaceName[32];
} DmaLogFontA;

/* One item of an enumeration. */
typedef struct DmaIdEntry {
  uint32_t dmaId;
  uint32_t flags; /* DMA_ITEM_STRING, DMA_ITEM_FONT */
} DmaIdEntry;

/* One block of a document-property file: the caller's buffer and its length (in: room, out: bytes). */
typedef struct DmaDocPropBlock {
  void* data;
  uint32_t length;
} DmaDocPropBlock;

typedef struct DmaDocPropData {
  DmaDocPropBlock nonDev; /* "NDEV001" block */
  DmaDocPropBlock addOn;  /* "ZPKINFO" block */
  DmaDocPropBlock fax;    /* "TLVX001" block */
} DmaDocPropData;

KVTDMA_API int32_t DllMain(void* module, uint32_t reason, void* reserved);

/* The item core by DDMID: status 0 ok, 1 unknown id, 2 type, 4 too long, 8 size, 16 not found. */
KVTDMA_API uint16_t dma_GetValue(uint32_t id, void* devmode, void* printerData, uint32_t* type, uint32_t* size, void* buffer,
                      uint32_t* area);
KVTDMA_API uint16_t dma_SetValue(uint32_t id, void* devmode, void* printerData, uint32_t type, uint32_t size,
                      const void* value);

/* Numbers. */
/* The item's value (a byte or 16-bit item zero-extended, a flag 0 or 1); strings and fonts refused. */
KVTDMA_API int32_t DMA_GetValue(const DmaAccessInfo* info, uint32_t dmaId, uint32_t* value);
/* Stores the value in the item's own width (a flag takes its first byte as off or on). */
KVTDMA_API int32_t DMA_SetValue(const DmaAccessInfo* info, uint32_t dmaId, uint32_t value);

/* Strings, ANSI in the active code page. length: in characters (bytes for the ANSI side). */
/* NULL buffer and *length 0: *length = the item's largest length. Passwords are never read back. A
 * text longer than *length with its NUL gives DMA_ERR_BUFFER_SIZE and the needed size. */
KVTDMA_API int32_t DMA_GetStringData(const DmaAccessInfo* info, uint32_t dmaId, char* buffer, uint32_t* length);
/* The text must be shorter than the item's largest length; passwords are stored scrambled. */
KVTDMA_API int32_t DMA_SetStringData(const DmaAccessInfo* info, uint32_t dmaId, const char* text, uint32_t length);
/* As above, sized by the text itself; no special handling of passwords or cover-sheet texts. */
KVTDMA_API int32_t DMA_GetStringData_StrLength(const DmaAccessInfo* info, uint32_t dmaId, char* buffer, uint32_t* length);
KVTDMA_API int32_t DMA_SetStringData_StrLength(const DmaAccessInfo* info, uint32_t dmaId, const char* text, uint32_t length);

/* Fonts. */
/* size must be DMA_LOGFONTA_SIZE; face names are cut within 31 bytes between characters. */
KVTDMA_API int32_t DMA_GetLogFontData(const DmaAccessInfo* info, uint32_t dmaId, DmaLogFontA* font, uint32_t* size);
KVTDMA_API int32_t DMA_SetLogFontData(const DmaAccessInfo* info, uint32_t dmaId, const DmaLogFontA* font, uint32_t size);

/* Per-user settings (UserSettingInfo, DMA_USERSETTINGINFO_SIZE bytes) against the printer data. */
/* Builds the record from the printer data; DMA_SetUserSettingInfo writes a record of version 1-3
 * back, all of it or nothing. */
KVTDMA_API int32_t DMA_GetUserSettingInfo(const DmaAccessInfo* info, void* record, uint32_t* size);
KVTDMA_API int32_t DMA_SetUserSettingInfo(const DmaAccessInfo* info, const void* record);

/* Saved-entry lists. name is ANSI; for kind 5 it is the position from 1 in decimal. */
/* The record size of a kind, 0 for an unknown kind. */
KVTDMA_API int32_t DMA_QueryStructSize(int32_t kind);
/* The DmaIDs of a kind's fields (kind 1: every item); NULL entries or a short *count: the count. */
KVTDMA_API int32_t DMA_EnumDMAID_ByTargetInfo(const DmaAccessInfo* info, int32_t kind, uint32_t* count, DmaIdEntry* entries);
/* The key of an entry of kind 2, 3 or 4 as ANSI text. */
KVTDMA_API int32_t DMA_GetNameFromInfo(const void* entry, int32_t kind, uint32_t* size, char* buffer);
/* Makes the entry the devmode's current settings (kind 4: its margins only). */
KVTDMA_API int32_t DMA_AccessibleData(const DmaAccessInfo* info, int32_t kind, const char* name);
/* Marks the entry deleted (kinds 2-4). */
KVTDMA_API int32_t DMA_DeleteData(const DmaAccessInfo* info, int32_t kind, const char* name);
/* Fills the named entry (mode 0) or the list's last slot (mode 1) from the devmode's current
 * settings; kind 4 takes the paper number from name. */
KVTDMA_API int32_t DMA_ApplyData(const DmaAccessInfo* info, int32_t kind, int32_t mode, const char* name);
/* The destination count of a tagged fax destination block. */
KVTDMA_API int32_t DMA_GetFaxAddressNum(const void* faxBlock, uint32_t* count);
/* Sets (or with relative, changes) the destination count; at most the fax list's count and 86. */
KVTDMA_API int32_t DMA_SetFaxAddressNum(const DmaAccessInfo* info, int32_t count, int32_t relative);

/* Document-property data: the file named by the devmode (item 0x0176), the one-time file (0x0177).
   Only the driver's own temporary names are opened: "QVF<hex>.tmp" in the folder the driver makes its
   temporary files in, "c:\qvfdp.tmp" or "c:\qvfot.tmp"; any other path is refused as a file that
   cannot be opened. */
/* Writes the given blocks, as they are, into the document-property file, a fax block up to its last
 * destination (room for more after it is left out); blocks that would not split back
 * (DMA_ReplaceDocProp) give DMA_ERR_FILE_FORMAT and nothing is written. */
KVTDMA_API int32_t DMA_ExtractDocProp(const DmaAccessInfo* info, const void* nonDev, uint32_t nonDevLength, const void* addOn,
                           uint32_t addOnLength, const void* fax, uint32_t faxLength);
/* Writes the fax destination block into the one-time file. */
KVTDMA_API int32_t DMA_ExtractOneTime(const DmaAccessInfo* info, const void* fax, uint32_t faxLength);
/* Splits the document-property file into the caller's three buffers; a fax block is its destinations,
 * and bytes after the last block are left out. */
KVTDMA_API int32_t DMA_ReplaceDocProp(const DmaAccessInfo* info, DmaDocPropData* blocks);

#ifdef __cplusplus
}
#endif

#endif /* KVTDMA_H */
