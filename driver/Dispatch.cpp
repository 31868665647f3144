// Request entry points of the card library's handles. Card commands, motion records and the
// status block are served at once in the caller's thread; command lists and transfers go to the
// device queue and keep the usage lock until they complete.
#include "driver/Dispatch.h"

#include "driver/Cards.h"
#include "driver/CardCommands.h"
#include "driver/CommandLists.h"
#include "driver/DebugPrint.h"
#include "driver/MotionRecords.h"
#include "driver/Pnp.h"

namespace {

// The refusals common to read, write and device control, in their order; on success the usage
// lock is held.
NTSTATUS AdmitRequest(PDRAVO_DEVICE_EXTENSION dx) {
  if (!FlagIsSet(&dx->hasRegisterMemory)) return STATUS_INSUFFICIENT_RESOURCES;
  if (FlagIsSet(&dx->ioDisabled)) return STATUS_DEVICE_NOT_CONNECTED;
  if (!LockDevice(dx)) return STATUS_DELETE_PENDING;
  return STATUS_SUCCESS;
}

// The input and output lengths a code served at once needs.
BOOLEAN ImmediateLengths(ULONG code, PULONG input, PULONG output) {
  switch (code) {
    case IOCTL_CARD_GET_STATUS:
      *input = 0;
      *output = sizeof(CardStatusBlock);
      return TRUE;
    case IOCTL_CARD_MOVE:
      *input = sizeof(MotionRecord);
      *output = sizeof(ULONG);
      return TRUE;
    case IOCTL_CARD_COMMAND:
      *input = sizeof(CardCommand);
      *output = sizeof(CardCommand);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOLEAN QueuedCode(ULONG code) {
  switch (code) {
    case IOCTL_RUN_COMMANDS:
    case IOCTL_STORE_CMDS_FOR_READ:
    case IOCTL_STORE_CMDS_FOR_READ_START:
    case IOCTL_STORE_CMDS_FOR_WRITE:
    case IOCTL_GET_TRANSFER_RESULT:
      return TRUE;
    default:
      return FALSE;
  }
}

// Hands the request to the device queue; the usage lock stays held until it completes.
NTSTATUS QueueRequest(PDEVICE_OBJECT fdo, PIRP Irp) {
  IoMarkIrpPending(Irp);
  NoteQueuedRequest(ExtensionOf(fdo), Irp);
  IoStartPacket(fdo, Irp, NULL, DravoCancelIrp);
  return STATUS_PENDING;
}

}  // namespace

NTSTATUS CompleteIrp(PIRP Irp, NTSTATUS status, ULONG_PTR information) {
  Irp->IoStatus.Status = status;
  Irp->IoStatus.Information = information;
  IoCompleteRequest(Irp, IO_NO_INCREMENT);
  return status;
}

NTSTATUS DravoDispatchCreate(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  if (FlagIsSet(&dx->ioDisabled)) return CompleteIrp(Irp, STATUS_DEVICE_NOT_CONNECTED, 0);
  InterlockedIncrement(&dx->openHandles);
  return CompleteIrp(Irp, STATUS_SUCCESS, 0);
}

NTSTATUS DravoDispatchClose(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  DebugPrint("Close");
  // Only the last handle lets the interrupt go: requests of other handles may still use it.
  if (InterlockedDecrement(&dx->openHandles) == 0) DisconnectCardInterrupt(dx);
  return CompleteIrp(Irp, STATUS_SUCCESS, 0);
}

NTSTATUS DravoDispatchReadWrite(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  NTSTATUS status = AdmitRequest(dx);
  if (!NT_SUCCESS(status)) return CompleteIrp(Irp, status, 0);
  // Read and write keep their byte offset at the same place.
  if (IoGetCurrentIrpStackLocation(Irp)->Parameters.Read.ByteOffset.QuadPart != 0) {
    UnlockDevice(dx);
    return CompleteIrp(Irp, STATUS_INVALID_PARAMETER, 0);
  }
  return QueueRequest(fdo, Irp);
}

NTSTATUS DravoDispatchDeviceControl(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  NTSTATUS status = AdmitRequest(dx);
  if (!NT_SUCCESS(status)) return CompleteIrp(Irp, status, 0);

  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
  ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
  ULONG needIn, needOut;
  ULONG information = 0;
  if (ImmediateLengths(code, &needIn, &needOut)) {
    if (stack->Parameters.DeviceIoControl.InputBufferLength < needIn ||
        stack->Parameters.DeviceIoControl.OutputBufferLength < needOut) {
      status = STATUS_INVALID_PARAMETER;
    } else {
      status = CardIoctl(dx, code, Irp->AssociatedIrp.SystemBuffer, &information);
      if (!NT_SUCCESS(status)) information = 0;
    }
  } else if (QueuedCode(code)) {
    return QueueRequest(fdo, Irp);
  } else {
    status = STATUS_INVALID_DEVICE_REQUEST;
  }
  UnlockDevice(dx);
  return CompleteIrp(Irp, status, information);
}

NTSTATUS CardIoctl(PDRAVO_DEVICE_EXTENSION dx, ULONG code, PVOID buffer, PULONG information) {
  NTSTATUS status;
  switch (code) {
    case IOCTL_CARD_GET_STATUS:
      CopyCardStatusBlock(buffer);
      *information = sizeof(CardStatusBlock);
      return STATUS_SUCCESS;
    case IOCTL_CARD_MOVE:
      status = CardMoveIoctl(dx, (MotionRecord*)buffer);
      if (NT_SUCCESS(status)) {
        *(ULONG*)buffer = 1;
        *information = sizeof(ULONG);
      }
      return status;
    case IOCTL_CARD_COMMAND:
      status = CardCommandIoctl(dx, (CardCommand*)buffer);
      if (NT_SUCCESS(status)) *information = sizeof(CardCommand);
      return status;
    default:
      return STATUS_INVALID_DEVICE_REQUEST;
  }
}
