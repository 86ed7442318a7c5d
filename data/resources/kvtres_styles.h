/* Window and control style bits used by the templates of kvtres.rc (the documented Windows values). */
#ifndef KVTRES_STYLES_H
#define KVTRES_STYLES_H

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_VSCROLL 0x00200000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

#define DS_MODALFRAME 0x0080L
#define DS_SETFONT 0x0040L

#define BS_AUTOCHECKBOX 0x0003L
#define ES_AUTOHSCROLL 0x0080L
#define CBS_DROPDOWNLIST 0x0003L

#define IDOK 1
#define IDCANCEL 2

#endif
