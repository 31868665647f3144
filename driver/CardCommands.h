// Card commands: one CardCommand record performed at once in the caller's thread, and the
// register primitives of the card's register model that the card table and the motion records
// use too.
#pragma once

#include "driver/DeviceExtension.h"

// Performs the command and updates the record; STATUS_INVALID_PARAMETER for an axis, card,
// register offset, output bit or port outside its range (nothing is changed then). An unknown
// command leaves the record as it is.
NTSTATUS CardCommandIoctl(PDRAVO_DEVICE_EXTENSION dx, CardCommand* command);

// Register primitives on a card's mapped registers; every store is followed by a full fence.
// Axes are 1..4 within the card; the caller has checked every offset against the mapped range.
ULONG ReadAxisRegister(PDRAVO_DEVICE_EXTENSION card, LONG axis, ULONG offset);
// Skipped for the register written only while the axis moves, when the axis stands.
VOID WriteAxisRegister(PDRAVO_DEVICE_EXTENSION card, LONG axis, ULONG offset, ULONG value);
VOID WriteAxisControl(PDRAVO_DEVICE_EXTENSION card, LONG axis, ULONG value);
BOOLEAN AxisMoving(PDRAVO_DEVICE_EXTENSION card, LONG axis);
ULONG ReadCardRegister(PDRAVO_DEVICE_EXTENSION card, ULONG offset);
VOID WriteCardRegister(PDRAVO_DEVICE_EXTENSION card, ULONG offset, ULONG value);
VOID WriteOutputRegister(PDRAVO_DEVICE_EXTENSION card, ULONG value);
// The same on a bare register base (the self-test runs before the card is in use).
ULONG ReadRegisterAt(PUCHAR base, ULONG offset);
VOID WriteRegisterAt(PUCHAR base, ULONG offset, ULONG value);
