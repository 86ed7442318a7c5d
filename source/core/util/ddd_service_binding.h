// Hands the device-description reader what it takes from the driver's surroundings: the driver
// directory and the resource functions for its resource modules, and the user's locale answers
// for defaults. Installed when the resource service starts.
#pragma once

struct DddResourceServices;

void util_InstallDddServices();

// What util_InstallDddServices does in either build: the build's resource services with the locale
// answers, which both builds give through the same functions.
void util_InstallDddServicesWith(const DddResourceServices* resources);
