// Entry of the card driver: starts the log, installs the request routines; unload; and the
// add-device routine that creates one device per card.
#include "driver/DriverEntry.h"

#include "driver/Cards.h"
#include "driver/CommandLists.h"
#include "driver/DebugPrint.h"
#include "driver/Dispatch.h"
#include "driver/Pnp.h"

FAST_MUTEX OutputMutex;
KEVENT OutputEvent;
const GUID CardInterfaceGuid = CARD_INTERFACE_GUID_INIT;

extern "C" NTSTATUS DriverEntry(PDRIVER_OBJECT DriverObject, PUNICODE_STRING RegistryPath) {
  DebugPrintStart("Dravo free");
  InitializeCards();  // no card registered, none started
  // Once for the driver: a mutex re-initialised while a card command holds it would be lost.
  ExInitializeFastMutex(&OutputMutex);
  KeInitializeEvent(&OutputEvent, NotificationEvent, FALSE);
  DebugPrint("RegistryPath is %T", RegistryPath);

  DriverObject->DriverExtension->AddDevice = DravoAddDevice;
  DriverObject->DriverStartIo = DravoStartIo;
  DriverObject->DriverUnload = DravoUnload;
  DriverObject->MajorFunction[IRP_MJ_CREATE] = DravoDispatchCreate;
  DriverObject->MajorFunction[IRP_MJ_CLOSE] = DravoDispatchClose;
  DriverObject->MajorFunction[IRP_MJ_READ] = DravoDispatchReadWrite;
  DriverObject->MajorFunction[IRP_MJ_WRITE] = DravoDispatchReadWrite;
  DriverObject->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DravoDispatchDeviceControl;
  DriverObject->MajorFunction[IRP_MJ_CLEANUP] = DravoDispatchCleanup;
  DriverObject->MajorFunction[IRP_MJ_POWER] = DravoDispatchPower;
  DriverObject->MajorFunction[IRP_MJ_SYSTEM_CONTROL] = DravoDispatchSystemControl;
  DriverObject->MajorFunction[IRP_MJ_PNP] = DravoDispatchPnp;

  DebugPrint("DriverEntry completed");
  return STATUS_SUCCESS;
}

VOID DravoUnload(PDRIVER_OBJECT DriverObject) {
  DebugPrint("DravoUnload");
  DebugPrintStop();
}

NTSTATUS DravoAddDevice(PDRIVER_OBJECT DriverObject, PDEVICE_OBJECT pdo) {
  DebugPrint("In DravoAddDevice");
  PDEVICE_OBJECT fdo;
  NTSTATUS status = IoCreateDevice(DriverObject, sizeof(DRAVO_DEVICE_EXTENSION), NULL,
                                   FILE_DEVICE_UNKNOWN, 0, FALSE, &fdo);
  if (!NT_SUCCESS(status)) return status;

  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  RtlZeroMemory(dx, sizeof(DRAVO_DEVICE_EXTENSION));
  dx->fdo = fdo;
  dx->pdo = pdo;
  dx->ioDisabled = 1;
  dx->usageCount = 1;
  KeInitializeEvent(&dx->StoppingEvent, NotificationEvent, FALSE);
  dx->transferTicks = -1;
  dx->timeoutSeconds = 10;
  DebugPrint("FDO is %x", (ULONG)(ULONG_PTR)fdo);

  KeInitializeSpinLock(&dx->queuedLock);
  InitializeListHead(&dx->queuedRequests);
  // A start-I/O that completes its request starts the next one only after it has returned, so
  // that a run of requests completed at once does not nest one stack level per request.
  IoSetStartIoAttributes(fdo, TRUE, FALSE);

  dx->connectWorkItem = IoAllocateWorkItem(fdo);
  if (dx->connectWorkItem == NULL) {
    IoDeleteDevice(fdo);
    return STATUS_INSUFFICIENT_RESOURCES;
  }
  status = IoInitializeTimer(fdo, DravoTimer, dx);
  if (!NT_SUCCESS(status)) {
    IoFreeWorkItem(dx->connectWorkItem);
    IoDeleteDevice(fdo);
    return status;
  }
  IoInitializeDpcRequest(fdo, DravoDpcForIsr);

  status = IoRegisterDeviceInterface(pdo, &CardInterfaceGuid, NULL, &dx->ifSymLinkName);
  if (!NT_SUCCESS(status)) {
    IoFreeWorkItem(dx->connectWorkItem);
    IoDeleteDevice(fdo);
    return status;
  }
  DebugPrint("Symbolic Link Name is %T", &dx->ifSymLinkName);

  dx->NextStackDevice = IoAttachDeviceToDeviceStack(fdo, pdo);
  if (dx->NextStackDevice == NULL) {
    // Without a device below, no request could be passed on.
    RtlFreeUnicodeString(&dx->ifSymLinkName);
    IoFreeWorkItem(dx->connectWorkItem);
    IoDeleteDevice(fdo);
    return STATUS_NO_SUCH_DEVICE;
  }
  fdo->Flags |= DO_BUFFERED_IO | DO_POWER_PAGABLE;
  fdo->Flags &= ~DO_DEVICE_INITIALIZING;

  // A card whose status block cannot be allocated still comes up; the block reads as zeros.
  RegisterCard(dx);
  return STATUS_SUCCESS;
}
