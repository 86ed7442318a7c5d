// The set-up line "phone-book "<path>" ["<name>" "<reading>" "<fax>"]...": a phone book of the
// user's at that Windows path, made by the phone-book library (kvtphone, loaded from the driver
// directory as the user's phone-book program loads it) with these individuals, in order, each filed
// under the kana row its reading starts with. Texts are in the session's ANSI code page.
#pragma once

#include "ui_script.h"

#include <string>
#include <vector>

namespace kvt::ui {

// Makes the book; false with the reason.
bool MakePhoneBook(const std::vector<Argument>& arguments, std::string* why);

}  // namespace kvt::ui
