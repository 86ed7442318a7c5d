// Hands the device-description reader what it takes from the driver's surroundings: the driver
// directory and the resource functions for its resource modules, and the user's locale answers
// for defaults. Installed when the resource service starts.
#pragma once

void util_InstallDddServices();
