// Plug and Play and power for one card: start (map the registers, test the card), the stop
// sequence that waits for the requests in progress, removal, and the usage lock.
#include "driver/Pnp.h"

#include "driver/Cards.h"
#include "driver/CommandLists.h"
#include "driver/DebugPrint.h"
#include "driver/Dispatch.h"

namespace {

NTSTATUS ForwardedIrpCompletion(PDEVICE_OBJECT fdo, PIRP Irp, PVOID context) {
  KeSetEvent((PKEVENT)context, 0, FALSE);
  return STATUS_MORE_PROCESSING_REQUIRED;  // the waiting routine completes it
}

NTSTATUS PassDown(PDRAVO_DEVICE_EXTENSION dx, PIRP Irp) {
  IoSkipCurrentIrpStackLocation(Irp);
  return IoCallDriver(dx->NextStackDevice, Irp);
}

NTSTATUS PnpDefaultHandler(PDEVICE_OBJECT fdo, PIRP Irp) {
  DebugPrint("PnpDefaultHandler");
  return PassDown(ExtensionOf(fdo), Irp);
}

// Passes down a request this driver has handled.
NTSTATUS PassDownHandled(PDRAVO_DEVICE_EXTENSION dx, PIRP Irp) {
  Irp->IoStatus.Status = STATUS_SUCCESS;
  return PassDown(dx, Irp);
}

VOID ListResources(PCM_RESOURCE_LIST list) {
  if (list == NULL || list->Count == 0) {
    DebugPrint("ListResources: No allocated resources");
    return;
  }
  PCM_PARTIAL_RESOURCE_LIST partial = &list->List[0].PartialResourceList;
  for (ULONG i = 0; i < partial->Count; ++i) {
    PCM_PARTIAL_RESOURCE_DESCRIPTOR d = &partial->PartialDescriptors[i];
    switch (d->Type) {
      case CmResourceTypePort:
        DebugPrint("ListResources: Port %L Length %d NeedsMapping %d", d->u.Port.Start.QuadPart,
                   d->u.Port.Length, (d->Flags & CM_RESOURCE_PORT_IO) == 0);
        break;
      case CmResourceTypeInterrupt:
        DebugPrint("ListResources: Interrupt vector %x IRQL %d Affinity %d Mode %d",
                   d->u.Interrupt.Vector, d->u.Interrupt.Level, (ULONG)d->u.Interrupt.Affinity,
                   d->Flags);
        break;
      case CmResourceTypeMemory:
        DebugPrint("ListResources: Memory %L Length %d", d->u.Memory.Start.QuadPart,
                   d->u.Memory.Length);
        break;
      default:
        DebugPrint("ListResources: Unrecognised resource type %d", d->Type);
        break;
    }
  }
}

NTSTATUS RetrieveResources(PDRAVO_DEVICE_EXTENSION dx, PCM_RESOURCE_LIST list) {
  if (list == NULL || list->Count == 0) {
    DebugPrint("RetrieveResources: No allocated translated resources");
    return STATUS_DEVICE_CONFIGURATION_ERROR;
  }
  BOOLEAN gotMemory = FALSE;
  PCM_PARTIAL_RESOURCE_LIST partial = &list->List[0].PartialResourceList;
  for (ULONG i = 0; i < partial->Count; ++i) {
    PCM_PARTIAL_RESOURCE_DESCRIPTOR d = &partial->PartialDescriptors[i];
    switch (d->Type) {
      case CmResourceTypeInterrupt:
        dx->interruptFound = 1;
        dx->interruptVector = d->u.Interrupt.Vector;
        dx->interruptLevel = (KIRQL)d->u.Interrupt.Level;
        dx->interruptAffinity = d->u.Interrupt.Affinity;
        dx->interruptMode = (d->Flags & CM_RESOURCE_INTERRUPT_LATCHED) ? Latched : LevelSensitive;
        break;
      case CmResourceTypeMemory:
        if (gotMemory) break;  // the first range only
        gotMemory = TRUE;
        SetFlag(&dx->hasRegisterMemory, TRUE);
        // Member by member: descriptors are packed to 4 bytes, the address may sit unaligned.
        dx->registerPhysical.QuadPart = d->u.Memory.Start.QuadPart;
        dx->registerLength = d->u.Memory.Length;
        dx->DmcRegisterPortNeedsMapping = 1;
        DebugPrint("RetrieveResources: Memory %L Length %d", d->u.Memory.Start.QuadPart,
                   d->u.Memory.Length);
        break;
      case CmResourceTypePort:
        // Not mapped; recorded so that port access can be kept to the card's own range.
        if (!dx->portFound) {
          dx->portFound = 1;
          dx->portStart.QuadPart = d->u.Port.Start.QuadPart;
          dx->portLength = d->u.Port.Length;
        }
        break;
      default:
        break;
    }
  }
  return gotMemory ? STATUS_SUCCESS : STATUS_DEVICE_CONFIGURATION_ERROR;
}

NTSTATUS StartDevice(PDRAVO_DEVICE_EXTENSION dx, PCM_RESOURCE_LIST translated) {
  if (FlagIsSet(&dx->started)) return STATUS_SUCCESS;
  NTSTATUS status = RetrieveResources(dx, translated);
  if (!NT_SUCCESS(status)) return status;

  DebugPrint("StartDevice DmcRegisterPortNeedsMapping is %d,CardRegBaseAddr is %x",
             dx->DmcRegisterPortNeedsMapping, (ULONG)(ULONG_PTR)dx->CardRegBaseAddr);
  PUCHAR base;
  if (dx->DmcRegisterPortNeedsMapping) {
    base = (PUCHAR)MmMapIoSpace(dx->registerPhysical, dx->registerLength, MmNonCached);
    if (base == NULL) return STATUS_NO_MEMORY;
  } else {
    base = (PUCHAR)(ULONG_PTR)dx->registerPhysical.LowPart;
  }
  dx->CardRegBaseAddr = base;
  DebugPrint("DmcRegisterPortNeedsMapping is %d,CardRegBaseAddr is %x",
             dx->DmcRegisterPortNeedsMapping, (ULONG)(ULONG_PTR)base);

  // A card stopped earlier left the table at its stop; it enters it again here (a card still in
  // the table since add-device is not entered twice).
  RegisterCard(dx);
  CardAutoCheck(dx);
  BuildAxisTable();
  SetFlag(&dx->started, TRUE);
  return STATUS_SUCCESS;
}

VOID StopDevice(PDRAVO_DEVICE_EXTENSION dx) {
  DebugPrint("StopDevice");
  if (!FlagIsSet(&dx->started)) return;
  SetFlag(&dx->started, FALSE);
  // Out of the card table first, so that no caller of another card reaches these registers.
  UnregisterCard(dx);
  DisconnectCardInterrupt(dx);  // before the unmap: the service routine reads the registers
  if (dx->DmcRegisterPortNeedsMapping && dx->CardRegBaseAddr != NULL)
    MmUnmapIoSpace(dx->CardRegBaseAddr, dx->registerLength);
  dx->CardRegBaseAddr = NULL;
  if (dx->secondBase != NULL) {
    MmUnmapIoSpace(dx->secondBase, dx->secondLength);
    dx->secondBase = NULL;
  }
}

// Disables I/O and, on a started card, waits until every holder of the usage lock has let go,
// then stops the card. The caller holds the lock (the PnP dispatch's own reference).
VOID PnpQuiesceDevice(PDRAVO_DEVICE_EXTENSION dx) {
  SetFlag(&dx->ioDisabled, TRUE);
  if (!FlagIsSet(&dx->started)) return;
  SetFlag(&dx->stopping, TRUE);
  KeResetEvent(&dx->StoppingEvent);
  UnlockDevice(dx);  // the reference held since creation
  UnlockDevice(dx);  // the PnP dispatch's own
  KeWaitForSingleObject(&dx->StoppingEvent, Executive, KernelMode, FALSE, NULL);
  SetFlag(&dx->stopping, FALSE);
  StopDevice(dx);
  LockDevice(dx);
  LockDevice(dx);
}

NTSTATUS PnpStartDeviceHandler(PDEVICE_OBJECT fdo, PIRP Irp) {
  DebugPrint("PnpStartDeviceHandler");
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  NTSTATUS status = ForwardIrpAndWait(fdo, Irp);
  if (!NT_SUCCESS(status)) return CompleteIrp(Irp, status, 0);

  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
  ListResources(stack->Parameters.StartDevice.AllocatedResources);
  status = StartDevice(dx, stack->Parameters.StartDevice.AllocatedResourcesTranslated);
  if (NT_SUCCESS(status)) {
    SetFlag(&dx->paused, FALSE);
    SetFlag(&dx->ioDisabled, FALSE);
    IoSetDeviceInterfaceState(&dx->ifSymLinkName, TRUE);
  }
  return CompleteIrp(Irp, status, 0);
}

NTSTATUS PnpQueryRemoveDeviceHandler(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  if (InterlockedCompareExchange(&dx->openHandles, 0, 0) > 0)
    return CompleteIrp(Irp, STATUS_UNSUCCESSFUL, 0);
  SetFlag(&dx->paused, TRUE);
  SetFlag(&dx->ioDisabled, TRUE);
  return PassDownHandled(dx, Irp);
}

NTSTATUS PnpStopDeviceHandler(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  PnpQuiesceDevice(dx);
  return PassDownHandled(dx, Irp);
}

NTSTATUS PnpSurpriseRemovalHandler(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  PnpQuiesceDevice(dx);
  return PassDownHandled(dx, Irp);
}

NTSTATUS PnpRemoveDeviceHandler(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  PnpQuiesceDevice(dx);
  NTSTATUS status = PassDownHandled(dx, Irp);
  if (FlagIsSet(&dx->timerStarted)) {
    IoStopTimer(fdo);
    SetFlag(&dx->timerStarted, FALSE);
  }
  FreeStoredCommandLists(dx);
  // A card that never started is still in the table: its entry would outlive the device.
  UnregisterCard(dx);
  IoSetDeviceInterfaceState(&dx->ifSymLinkName, FALSE);
  RtlFreeUnicodeString(&dx->ifSymLinkName);
  // The work item is no longer queued: it holds a request, and the wait for the usage lock
  // above outlasted every request. Its routine may still be returning; the reference it holds
  // keeps the device object until then.
  IoFreeWorkItem(dx->connectWorkItem);
  dx->connectWorkItem = NULL;
  if (dx->NextStackDevice) IoDetachDevice(dx->NextStackDevice);
  IoDeleteDevice(fdo);
  return status;
}

}  // namespace

NTSTATUS DravoDispatchPnp(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  DebugPrint("PnP %I", Irp);
  if (!LockDevice(dx)) return CompleteIrp(Irp, STATUS_DELETE_PENDING, 0);

  NTSTATUS status;
  switch (IoGetCurrentIrpStackLocation(Irp)->MinorFunction) {
    case IRP_MN_START_DEVICE:
      status = PnpStartDeviceHandler(fdo, Irp);
      break;
    case IRP_MN_QUERY_REMOVE_DEVICE:
      status = PnpQueryRemoveDeviceHandler(fdo, Irp);
      break;
    case IRP_MN_REMOVE_DEVICE:
      return PnpRemoveDeviceHandler(fdo, Irp);  // the device and its lock are gone
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
      SetFlag(&dx->paused, FALSE);
      SetFlag(&dx->ioDisabled, FALSE);
      status = PassDownHandled(dx, Irp);
      break;
    case IRP_MN_STOP_DEVICE:
      status = PnpStopDeviceHandler(fdo, Irp);
      break;
    case IRP_MN_QUERY_STOP_DEVICE:
      SetFlag(&dx->paused, TRUE);
      SetFlag(&dx->ioDisabled, TRUE);
      status = PassDownHandled(dx, Irp);
      break;
    case IRP_MN_SURPRISE_REMOVAL:
      status = PnpSurpriseRemovalHandler(fdo, Irp);
      break;
    default:
      status = PnpDefaultHandler(fdo, Irp);
      break;
  }
  UnlockDevice(dx);
  return status;
}

NTSTATUS DravoDispatchPower(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  DebugPrint("Power %I", Irp);
  PoStartNextPowerIrp(Irp);
  IoSkipCurrentIrpStackLocation(Irp);
  return PoCallDriver(dx->NextStackDevice, Irp);
}

NTSTATUS DravoDispatchSystemControl(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  if (FlagIsSet(&dx->ioDisabled)) return CompleteIrp(Irp, STATUS_DEVICE_NOT_CONNECTED, 0);
  if (!LockDevice(dx)) return CompleteIrp(Irp, STATUS_DELETE_PENDING, 0);
  DebugPrint("SystemControl");
  NTSTATUS status = PassDown(dx, Irp);
  UnlockDevice(dx);
  return status;
}

NTSTATUS ForwardIrpAndWait(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  DebugPrint("ForwardIrpAndWait");
  KEVENT event;
  KeInitializeEvent(&event, NotificationEvent, FALSE);
  IoCopyCurrentIrpStackLocationToNext(Irp);
  IoSetCompletionRoutine(Irp, ForwardedIrpCompletion, &event, TRUE, TRUE, TRUE);
  NTSTATUS status = IoCallDriver(dx->NextStackDevice, Irp);
  if (status == STATUS_PENDING) {
    DebugPrint("ForwardIrpAndWait: waiting for completion");
    KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, NULL);
    status = Irp->IoStatus.Status;
  }
  return status;
}

BOOLEAN LockDevice(PDRAVO_DEVICE_EXTENSION dx) {
  InterlockedIncrement(&dx->usageCount);
  if (FlagIsSet(&dx->stopping)) {
    if (InterlockedDecrement(&dx->usageCount) == 0) KeSetEvent(&dx->StoppingEvent, 0, FALSE);
    return FALSE;
  }
  return TRUE;
}

VOID UnlockDevice(PDRAVO_DEVICE_EXTENSION dx) {
  if (InterlockedDecrement(&dx->usageCount) == 0) {
    DebugPrint("UnlockDevice: setting StoppingEvent flag");
    KeSetEvent(&dx->StoppingEvent, 0, FALSE);
  }
}
