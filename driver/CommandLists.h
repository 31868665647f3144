// Register command lists, read and write transfers, the start-I/O routine that runs them one at a
// time, cancel, cleanup, the transfer timer and the deferred interrupt connection.
#pragma once

#include "driver/DeviceExtension.h"

VOID DravoStartIo(PDEVICE_OBJECT fdo, PIRP Irp);
VOID DravoCancelIrp(PDEVICE_OBJECT fdo, PIRP Irp);
NTSTATUS DravoDispatchCleanup(PDEVICE_OBJECT fdo, PIRP Irp);
VOID DravoTimer(PDEVICE_OBJECT fdo, PVOID context);
VOID ConnectInterruptWork(PVOID context);
VOID DravoDpcForIsr(PKDPC dpc, PDEVICE_OBJECT fdo, PIRP Irp, PVOID context);
// Disconnects the interrupt if a command list connected it (at close and stop).
VOID DisconnectCardInterrupt(PDRAVO_DEVICE_EXTENSION dx);
// Frees the three stored lists (at removal).
VOID FreeStoredCommandLists(PDRAVO_DEVICE_EXTENSION dx);
