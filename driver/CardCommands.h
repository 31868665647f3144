// Card commands: one CardCommand record performed at once in the caller's thread, and the
// register primitives of the card's register model.
#pragma once

#include "driver/DeviceExtension.h"

// Performs the command and updates the record; STATUS_INVALID_PARAMETER for an argument outside
// its range (nothing is changed then).
NTSTATUS CardCommandIoctl(PDRAVO_DEVICE_EXTENSION dx, CardCommand* command);
