// Base types of the platform layer: the Windows integer widths, handles, and the fixed records that
// the driver exchanges with the system. Integer types keep their Windows widths on 64-bit Linux.
#pragma once

#include <cstddef>
#include <cstdint>

// The calling-convention macros expand to nothing, so Windows-style declarations compile with the
// host's default convention.
#define VOID void
#define WINAPI
#define CALLBACK
#define APIENTRY

using BYTE = uint8_t;
using UCHAR = uint8_t;
using CHAR = char;
using WORD = uint16_t;
using USHORT = uint16_t;
using PUSHORT = uint16_t*;
using SHORT = int16_t;
using DWORD = uint32_t;
using ULONG = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using INT = int32_t;
using BOOL = int32_t;
using BOOLEAN = uint8_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORDLONG = uint64_t;
using FLOAT = float;
using WCHAR = char16_t;
using LANGID = uint16_t;
using LCID = uint32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;

using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using SIZE_T = size_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using PBYTE = BYTE*;
using LPBYTE = BYTE*;
using PWORD = WORD*;
using LPWORD = WORD*;
using PDWORD = DWORD*;
using LPDWORD = DWORD*;
using PLONG = LONG*;
using LPLONG = LONG*;
using PULONG = ULONG*;
using PCHAR = char*;
using LPSTR = char*;
using LPCSTR = const char*;
using PSTR = char*;
using PCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;
using PWCHAR = WCHAR*;
using LPBOOL = BOOL*;
using PBOOL = BOOL*;

using HANDLE = void*;
using PHANDLE = HANDLE*;
using LPHANDLE = HANDLE*;

// Typed handles are distinct pointer types, so that a handle of one kind cannot be passed for another.
#define KVT_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  using name = name##__*

// Each line makes a pointer to its own tag struct. Passing an HWND where an HDC is expected fails
// to compile, yet both still convert implicitly to the void* types HANDLE and HGDIOBJ.
KVT_DECLARE_HANDLE(HINSTANCE);
KVT_DECLARE_HANDLE(HKEY);
KVT_DECLARE_HANDLE(HWND);
KVT_DECLARE_HANDLE(HDC);
KVT_DECLARE_HANDLE(HICON);
KVT_DECLARE_HANDLE(HBITMAP);
KVT_DECLARE_HANDLE(HBRUSH);
KVT_DECLARE_HANDLE(HFONT);
KVT_DECLARE_HANDLE(HPEN);
KVT_DECLARE_HANDLE(HRGN);
KVT_DECLARE_HANDLE(HMENU);
KVT_DECLARE_HANDLE(HRSRC);
KVT_DECLARE_HANDLE(HPALETTE);
KVT_DECLARE_HANDLE(HCURSOR);
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using HGDIOBJ = void*;
using PHKEY = HKEY*;
// void (*)() converts to any function pointer type without a cast-function-type warning.
using FARPROC = void (*)();

// BOOL is a 32-bit integer and any nonzero value counts as true, so compare results with FALSE
// rather than with TRUE.
#define TRUE 1
#define FALSE 0
// Counts the terminating null, which leaves 259 units for the path itself; GetTempFileNameW
// refuses names of 260 units or more for this reason.
#define MAX_PATH 260
// An all-ones pointer, not null. CreateFileW reports failure with it while CreateThread answers
// null, so the check must match the call.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

// The argument is widened to pointer size first, so LPARAM and WPARAM values work too.
// LOWORD(0x12345678) is 0x5678 and HIWORD is 0x1234; higher bits are dropped.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xFFFF))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xFF))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xFF))
// The low word comes first: MAKELONG(0x5678, 0x1234) is 0x12345678. The high word becomes a DWORD
// before the shift, because a WORD would promote to signed int and could run into its sign bit.
#define MAKELONG(a, b) \
  (static_cast<LONG>(static_cast<WORD>(a) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
// The low byte comes first: MAKEWORD(0x34, 0x12) is 0x1234.
#define MAKEWORD(a, b) (static_cast<WORD>(static_cast<BYTE>(a) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// Carries a 16-bit id in a pointer's value: id 101 becomes address 101, which must never be read
// as a string.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True when nothing is set above the low 16 bits, so a null pointer also passes. Test this before
// dereferencing a name that may be an id.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

// System error codes the Parts rely on.
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
// The code GetTempFileNameW looks for after CREATE_NEW fails on a taken name; ERROR_ALREADY_EXISTS
// is a separate value.
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_KEY_DELETED 1018L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_INVALID_PRINTER_NAME 1801L
#define ERROR_UNKNOWN_PRINTER_DRIVER 1797L
#define ERROR_INVALID_DATATYPE 1804L
#define ERROR_NOT_ENOUGH_QUOTA 1816L
#define ERROR_INVALID_FORM_NAME 1902L
#define ERROR_INVALID_FORM_SIZE 1903L
#define ERROR_PRINTER_NOT_FOUND 3012L

#pragma pack(push, 1)

// Byte packing applies from here to the pop below, so a record's size is the plain sum of its
// fields and its alignment is 1. Reordering or resizing a field changes the exchanged bytes.
struct POINT {
  LONG x;
  LONG y;
};
using POINTL = POINT;
using PPOINTL = POINT*;
using LPPOINT = POINT*;

// Half the size of POINT: two 16-bit coordinates in 4 bytes, so the two types cannot be overlaid.
struct POINTS {
  SHORT x;
  SHORT y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};
using SIZEL = SIZE;
using LPSIZE = SIZE*;

// By Windows convention right and bottom lie just outside the area, so the width is right - left.
// The type does not enforce left <= right.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using RECTL = RECT;
using PRECTL = RECT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// One 64-bit count in two halves. Widen the high half before shifting: high 1 and low 0 make
// 4294967296.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// The weekday stands before the day of the month, so a positional initializer must give it third.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// The halves overlay QuadPart in little-endian order: QuadPart -1 reads as LowPart 0xFFFFFFFF and
// HighPart -1. Only the high half carries the sign.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};

// These lengths count UTF-16 units including the terminator, not bytes: 32 units take 64 bytes.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

// The public DEVMODEW of a printer (220 bytes).
struct DEVMODEW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  // Covers the public part only; dmDriverExtra counts the private driver bytes that follow it. A
  // copy of the whole record needs the sum of both.
  WORD dmSize;
  WORD dmDriverExtra;
  // Tells which members hold meaningful values; set the matching DM_ bit whenever a member is
  // filled in.
  DWORD dmFields;
  // Both arms take 16 bytes, eight SHORTs or a POINTL with two DWORDs, so dmColor lands at 76 + 16
  // = 92 either way.
  union {
    struct {
      SHORT dmOrientation;
      SHORT dmPaperSize;
      SHORT dmPaperLength;
      SHORT dmPaperWidth;
      SHORT dmScale;
      SHORT dmCopies;
      SHORT dmDefaultSource;
      SHORT dmPrintQuality;
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  SHORT dmColor;
  SHORT dmDuplex;
  SHORT dmYResolution;
  SHORT dmTTOption;
  SHORT dmCollate;
  WCHAR dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  // Both names share one DWORD; DM_DISPLAYFLAGS or DM_NUP in dmFields says which meaning applies.
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
using PDEVMODEW = DEVMODEW*;
using LPDEVMODEW = DEVMODEW*;
// These checks pin the binary layout at compile time. They also depend on WCHAR being 2 bytes:
// Linux's 4-byte wchar_t would double both name arrays.
static_assert(sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmOrientation) == 76);
static_assert(offsetof(DEVMODEW, dmColor) == 92);
static_assert(offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEW, dmLogPixels) == 166);
static_assert(offsetof(DEVMODEW, dmNup) == 180);
static_assert(offsetof(DEVMODEW, dmICMMethod) == 188);
static_assert(offsetof(DEVMODEW, dmPanningHeight) == 216);

// dmFields bits.
#define DM_ORIENTATION 0x00000001L
// Each DM_ constant is a single bit, so they combine with OR: orientation plus copies is 0x101.
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_POSITION 0x00000020L
#define DM_NUP 0x00000040L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L
#define DM_LOGPIXELS 0x00020000L
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L
#define DM_ICMMETHOD 0x00800000L
#define DM_ICMINTENT 0x01000000L
#define DM_MEDIATYPE 0x02000000L
#define DM_DITHERTYPE 0x04000000L

// From here on the constants are member values, not bits for dmFields. Zero is a valid collate
// value but none of the listed orientation, color or duplex values, so a zeroed member need not be
// a usable setting.
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMDUP_SIMPLEX 1
#define DMDUP_VERTICAL 2
#define DMDUP_HORIZONTAL 3
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1
#define DM_SPECVERSION 0x0401

// The logical font record (92 bytes).
struct LOGFONTW {
  // By Windows convention a negative height asks for a character height and a positive one for a
  // cell height, so keep the sign when scaling.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // Holds at most 31 units of the name plus the terminator.
  WCHAR lfFaceName[LF_FACESIZE];
};
using PLOGFONTW = LOGFONTW*;
using LPLOGFONTW = LOGFONTW*;
// Five LONGs make 20 bytes, eight BYTEs reach 28, and the 64-byte face name ends at 92.
static_assert(sizeof(LOGFONTW) == 92);
static_assert(offsetof(LOGFONTW, lfItalic) == 20);
static_assert(offsetof(LOGFONTW, lfFaceName) == 28);

// The system version record (276 bytes).
struct OSVERSIONINFOW {
  // By Windows convention the caller stores the record's size here before asking for the version.
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
// Five DWORDs and 128 two-byte units: 20 + 256 = 276.
static_assert(sizeof(OSVERSIONINFOW) == 276);

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

#pragma pack(pop)
