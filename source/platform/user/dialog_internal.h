// Dialog creation shared by dialogs and property-sheet pages. Internal to the platform layer.
#pragma once

#include "platform/user/dialog.h"

namespace kvt::user {

enum class DialogKind { kModal, kModeless, kPage };

// An in-memory template carries no size: its parser stops at what the counts describe, within this.
constexpr size_t kUnbounded = 0x10000;

// Makes the dialog: WM_SETFONT, its controls (owner-drawn lists measure themselves as they are
// made), then WM_INITDIALOG. Null (ERROR_INVALID_DATA for a damaged template) on failure.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM init,
                              int templateId, DialogKind kind);
bool FindDialogTemplate(HINSTANCE instance, LPCWSTR name, const void*& data, size_t& size);

}  // namespace kvt::user
