// Plug and Play, power and system-control requests, start and stop of a card, and the usage lock
// that every request routine holds while it works on the card.
#pragma once

#include "driver/DeviceExtension.h"

NTSTATUS DravoDispatchPnp(PDEVICE_OBJECT fdo, PIRP Irp);
NTSTATUS DravoDispatchPower(PDEVICE_OBJECT fdo, PIRP Irp);
NTSTATUS DravoDispatchSystemControl(PDEVICE_OBJECT fdo, PIRP Irp);

// Passes the request down and waits until the lower drivers have completed it; returns its
// status (the request is kept, to be completed by the caller).
NTSTATUS ForwardIrpAndWait(PDEVICE_OBJECT fdo, PIRP Irp);
// Takes the usage lock; false while the device is stopping (nothing is then held).
BOOLEAN LockDevice(PDRAVO_DEVICE_EXTENSION dx);
// Releases it; the last release while stopping wakes the stop sequence.
VOID UnlockDevice(PDRAVO_DEVICE_EXTENSION dx);
