// Whether a devmode or printer-data file is one of this driver's, and why not, for the tools that read one.
#pragma once

#include <string>

namespace kvt::print {

// Why bytes of a devmode's size (1540 or 5348) are no devmode of this driver; "" when they are one.
// The driver's own test decides; the fields it reads are named with what they hold and what they
// should.
std::string NotOurDevmode(const std::string& bytes);

// Why bytes of the printer data's size (4460) are no printer data of this driver; "" when they are.
// Its head names its size, structure version and driver version, as a devmode's does.
std::string NotOurPrinterData(const std::string& bytes);

}  // namespace kvt::print
