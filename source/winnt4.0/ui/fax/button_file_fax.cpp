/*
 * Holds two constant tables that set up the file buttons for the cover form and the address book,
 * each naming its item id twice.
 */
#include "fax/button_file_fax.h"

namespace {

constexpr DDMID kCoverFormPathItem = 0x0726;
constexpr DDMID kAddressBookFile = 0x0707;

}  // namespace

const UiOpenFileTbl BtnOpenFileTblSelectForm = {
    4620, 4621, 1, 12, 127, 127, 5032, 0, kCoverFormPathItem, UI_ID_NONE, 0, 4542, static_cast<DWORD>(-1), 4622, nullptr,
    0,    0,    kCoverFormPathItem, UI_OFN_CHECK_NAME_LENGTH | UI_OFN_CHECK_PATH_LENGTH, nullptr, nullptr, 0};

// Sets the folder-length flag where the form's table sets the path-length one.
const UiOpenFileTbl BtnOpenFileTblBase = {
    4523, 4524, 1, 260, 260, 260, 448, 0, kAddressBookFile, UI_ID_NONE, 0, 4541, static_cast<DWORD>(-1), 4525,
    nullptr, 0, 0, kAddressBookFile, UI_OFN_CHECK_NAME_LENGTH | UI_OFN_CHECK_FOLDER_LENGTH, nullptr, nullptr, 0};
