// The debug log channel. Not written yet: messages are dropped.
#include "driver/DebugPrint.h"

VOID DebugPrintStart(const char* driverName) {}
VOID DebugPrintStop() {}
VOID DebugPrint(const char* format, ...) {}
VOID DebugPrintSend(const char* text) {}
