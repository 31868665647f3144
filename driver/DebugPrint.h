// The driver's debug log: formatted, time-stamped records written once a second by a system
// thread to the outside log device.
#pragma once

#include "driver/Kernel.h"

VOID DebugPrintStart(const char* driverName);
VOID DebugPrintStop();
// Formats a message (the driver's own % conversions) and queues it; dropped when not started.
VOID DebugPrint(const char* format, ...);
VOID DebugPrintSend(const char* text);
