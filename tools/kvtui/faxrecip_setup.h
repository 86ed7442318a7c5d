// The set-up line "faxrecip <result> ["<number>" "<name>" "<company>"]... | given [<count>]": the answer of the fax
// recipient dialog library's next call, in the order the lines come (the first line answers the
// first call): its result (0 accepted, -1 cancelled, 1 an unreadable book, 3 a malformed one ...)
// and, when it accepts, the recipient list it hands back, or "given [<count>]": the records it was
// handed go back as they came, with that count. The first line installs the library's
// stand-in in the driver directory, where the send page loads it.
#pragma once

#include "ui_script.h"

#include <string>
#include <vector>

namespace kvt::ui {

// Scripts the answer of call number call (1 for the first); false with the reason.
bool ScriptFaxrecipCall(int call, const std::vector<Argument>& arguments, std::string* why);

}  // namespace kvt::ui
