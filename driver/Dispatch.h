// The request entry points of the card library's handles: create, close, read and write, device
// control, and the completion helper that every routine uses.
#pragma once

#include "driver/DeviceExtension.h"

NTSTATUS DravoDispatchCreate(PDEVICE_OBJECT fdo, PIRP Irp);
NTSTATUS DravoDispatchClose(PDEVICE_OBJECT fdo, PIRP Irp);
NTSTATUS DravoDispatchReadWrite(PDEVICE_OBJECT fdo, PIRP Irp);
NTSTATUS DravoDispatchDeviceControl(PDEVICE_OBJECT fdo, PIRP Irp);
// Serves a code answered at once on the system buffer (lengths already checked); sets the
// number of bytes returned.
NTSTATUS CardIoctl(PDRAVO_DEVICE_EXTENSION dx, ULONG code, PVOID buffer, PULONG information);
// Sets status and information and completes the request; returns the status.
NTSTATUS CompleteIrp(PIRP Irp, NTSTATUS status, ULONG_PTR information);
