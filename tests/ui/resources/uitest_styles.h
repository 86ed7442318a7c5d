/* Style bits of uitest.rc beyond those of kvtres_styles.h (the documented Windows values). */
#ifndef UITEST_STYLES_H
#define UITEST_STYLES_H

#include "kvtres_styles.h"

#define LBS_WANTKEYBOARDINPUT 0x0400L
#define UDS_SETBUDDYINT 0x0002L
#define UDS_ALIGNRIGHT 0x0004L
#define UDS_AUTOBUDDY 0x0010L

#endif
