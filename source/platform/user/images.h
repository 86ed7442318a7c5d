// Icons, bitmaps and cursors of modules (and the system's standard icons), as user code loads them.
#pragma once

#include "platform/win/types.h"

#include <optional>

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000

extern "C" {

// A module's icon group (the image nearest 32 x 32, deepest first) or a system icon (null module).
// The icon is shared: the module's own until it is freed. Null with ERROR_RESOURCE_NAME_NOT_FOUND or,
// for a damaged or PNG image, ERROR_INVALID_DATA.
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name);
// A module's bitmap as a new colour bitmap (the caller deletes it); null as LoadIconW.
HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name);
// IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR of a module; files (LR_LOADFROMFILE) are not read.
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);

}  // extern "C"

namespace kvt::test {

// The resource number a module's icon was loaded from (LoadIconW with a number); nullopt for an icon
// made otherwise.
std::optional<ULONG_PTR> IconResourceId(HICON icon);

}  // namespace kvt::test
