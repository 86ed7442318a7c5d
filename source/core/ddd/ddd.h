// The device-description reader: what the rest of the driver includes.
//   ddd_open.h     opening a main file and its linked file by path, closing them
//   ddd_read.h     records of categories 3-23 by position or id, grouped values, ddd_Free
//   ddd_access.h   access by item identifier, defaults, field accessors, companion file names
//   ddd_printer_info.h  printer-information items 0-39
//   ddd_records.h  the in-memory records; ddd_format.h the file format's constants
//   ddd_services.h what the reader takes from its surroundings (installed by the data-core utilities)
#pragma once

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_open.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_services.h"
