// Register command lists and transfers, run one request at a time from the device queue. So far
// the start-I/O routine completes every queued request as not supported, with the completion
// protocol that every path shares; the queue's cancel is served.
#include "driver/CommandLists.h"

#include "driver/DebugPrint.h"
#include "driver/Dispatch.h"
#include "driver/Pnp.h"

namespace {

// Completes the request that start-I/O is running and starts the next one: the cancel routine
// cleared under the cancel spin lock, the usage lock released.
VOID CompleteCurrentRequest(PDEVICE_OBJECT fdo, PIRP Irp, NTSTATUS status, ULONG_PTR information) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  KIRQL irql;
  IoAcquireCancelSpinLock(&irql);
  (VOID) IoSetCancelRoutine(Irp, NULL);
  BOOLEAN cancelled = Irp->Cancel;
  IoReleaseCancelSpinLock(irql);
  UnlockDevice(dx);
  if (cancelled) {
    status = STATUS_CANCELLED;
    information = 0;
  }
  CompleteIrp(Irp, status, information);
  IoStartNextPacket(fdo, TRUE);
}

}  // namespace

VOID DravoStartIo(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  dx->outputCount = 0;
  dx->connectPending = 0;
  CompleteCurrentRequest(fdo, Irp, STATUS_NOT_SUPPORTED, 0);
}

VOID DravoCancelIrp(PDEVICE_OBJECT fdo, PIRP Irp) {
  if (Irp == fdo->CurrentIrp) {
    DebugPrint("DravoCancelIrp: IRP running in StartIo");
    IoReleaseCancelSpinLock(Irp->CancelIrql);
    return;
  }
  DebugPrint("DravoCancelIrp: IRP in StartIo queue");
  BOOLEAN removed =
      KeRemoveEntryDeviceQueue(&fdo->DeviceQueue, &Irp->Tail.Overlay.DeviceQueueEntry);
  IoReleaseCancelSpinLock(Irp->CancelIrql);
  if (removed) {
    UnlockDevice(ExtensionOf(fdo));
    CompleteIrp(Irp, STATUS_CANCELLED, 0);
  }
}

NTSTATUS DravoDispatchCleanup(PDEVICE_OBJECT fdo, PIRP Irp) {
  DebugPrint("DravoDispatchCleanup");
  return CompleteIrp(Irp, STATUS_SUCCESS, 0);
}

VOID DravoTimer(PDEVICE_OBJECT fdo, PVOID context) {}

VOID ConnectInterruptWork(PVOID context) {}

VOID DravoDpcForIsr(PKDPC dpc, PDEVICE_OBJECT fdo, PIRP Irp, PVOID context) {}

VOID DisconnectCardInterrupt(PDRAVO_DEVICE_EXTENSION dx) {
  if (InterlockedExchange(&dx->interruptConnected, 0) != 0) {
    IoDisconnectInterrupt(dx->interruptObject);
    dx->interruptObject = NULL;
  }
}

VOID FreeStoredCommandLists(PDRAVO_DEVICE_EXTENSION dx) {
  PUCHAR* lists[] = {&dx->readList, &dx->readStartList, &dx->writeList};
  for (PUCHAR* list : lists) {
    if (*list != NULL) ExFreePool(*list);
    *list = NULL;
  }
  dx->readListLength = dx->readStartListLength = dx->writeListLength = 0;
}
