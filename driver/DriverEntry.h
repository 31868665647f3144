// The driver's entry, unload and add-device routines.
#pragma once

#include "driver/DeviceExtension.h"

extern "C" NTSTATUS DriverEntry(PDRIVER_OBJECT DriverObject, PUNICODE_STRING RegistryPath);
VOID DravoUnload(PDRIVER_OBJECT DriverObject);
// Creates the device of one card, registers its interface and its card.
NTSTATUS DravoAddDevice(PDRIVER_OBJECT DriverObject, PDEVICE_OBJECT pdo);
