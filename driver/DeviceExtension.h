// The per-device state of the card driver and the globals that all its devices share.
//
// Threads: PnP and power requests arrive one at a time at passive level; card commands and
// motion records run in callers' threads; command lists and transfers run one at a time under the
// device queue; then the work-item thread, the 1 s I/O timer and the log thread. The flags that
// PnP changes while requests run are 32-bit values read and written only with interlocked
// operations (FlagIsSet / SetFlag); each other field says what guards it.
#pragma once

#include "driver/CardIoctl.h"
#include "driver/Kernel.h"

#define DRAVO_MAX_CARDS 4
#define DRAVO_AXES_PER_CARD 4

// Position bookkeeping and saved move of one axis of a card; guarded by CardStateMutex.
struct DravoAxisState {
  LONG positionBase;  // pulses
  LONG loadedTarget;  // pulses
  LONG reference;     // pulses
  CHAR direction;     // 1 or -1
  UCHAR started;
  UCHAR inBatch;
  LONG savedSpeed1;
  LONG savedSpeed2;
  LONG savedSpeed3;
  LONG savedControl;
  LONG kept;  // field 0x60 of the last started record
  MotionRecord lastRecord;
};

typedef struct _DRAVO_DEVICE_EXTENSION {
  // Set at add-device, constant afterwards.
  PDEVICE_OBJECT fdo;
  PDEVICE_OBJECT pdo;
  PDEVICE_OBJECT NextStackDevice;  // returned by attaching
  UNICODE_STRING ifSymLinkName;    // owned; freed at removal

  // Interlocked flags (PnP writes them while requests read them).
  LONG started;            // registers mapped and tested
  LONG paused;             // set with ioDisabled by query-stop and query-remove
  LONG ioDisabled;         // 1 from creation until the first successful start
  LONG stopping;           // the stop sequence waits for the usage lock holders
  LONG hasRegisterMemory;  // the start resources held a memory range

  LONG openHandles;  // interlocked: create adds one, close takes one
  LONG usageCount;   // interlocked: 1 at creation, one more per holder of the usage lock
  KEVENT StoppingEvent;  // notification; signalled when usageCount reaches 0 while stopping

  // Resources; written by start and stop only (no request runs then: I/O is disabled).
  LONG interruptFound;
  ULONG interruptVector;
  KIRQL interruptLevel;
  KAFFINITY interruptAffinity;
  KINTERRUPT_MODE interruptMode;  // Latched or LevelSensitive
  LONG interruptConnected;        // interlocked
  PKINTERRUPT interruptObject;
  PHYSICAL_ADDRESS registerPhysical;
  ULONG registerLength;  // bytes
  UCHAR DmcRegisterPortNeedsMapping;
  PUCHAR CardRegBaseAddr;  // mapped register base, also the command-list register window
  PUCHAR secondBase;       // a second mapped range (unmapped at stop when present)
  ULONG secondLength;
  LONG portFound;          // the card's own I/O port range, the only ports it may reach
  PHYSICAL_ADDRESS portStart;
  ULONG portLength;

  // Card fields (card registration, self-test, card commands, motion records), all guarded by
  // CardStateMutex (Cards.h); the output register is written under OutputMutex besides.
  LONG cardIndex;   // registration order among the registered cards, 1..4; 0 when not registered
  LONG cardNumber;  // read from the card
  LONG axisCount;   // good axes
  ULONG outputShadow;
  UCHAR untested;
  UCHAR autoChecked;  // the start's auto check ran: registers mapped, axes counted
  DravoAxisState axes[DRAVO_AXES_PER_CARD];

  // Command lists and transfers. Lists and transfer set-up run one request at a time under the
  // device queue; while a transfer runs, its fields are touched only inside
  // SynchronizeWithCard (connectionLock, and the interrupt lock when connected).
  KSPIN_LOCK connectionLock;  // protects interruptConnected and interruptObject against their
                              // users while they change (zeroed at add-device: a free lock)
  PIRP transferIrp;           // interlocked pointer: the request of the running transfer
  PUCHAR readList;
  ULONG readListLength;
  PUCHAR readStartList;
  ULONG readStartListLength;
  PUCHAR writeList;
  ULONG writeListLength;
  UCHAR interruptTestRegister;
  UCHAR interruptTestMask;
  UCHAR interruptTestValue;
  UCHAR connectPending;
  UCHAR connectFailedList;  // the list that asked for the interrupt stopped with an error
  PUCHAR transferCursor;
  ULONG transferAvail;
  ULONG transferLength;
  UCHAR transferDirection;  // 0 read, 1 write
  NTSTATUS transferStatus;
  LONG transferTicks;     // interlocked: seconds left; -1 when no transfer runs
  UCHAR timeoutSeconds;   // 10 at creation
  LONG timerStarted;      // interlocked: the I/O timer runs
  UCHAR transferResult[5];  // list header and one data byte
  ULONG transferResultCount;
  ULONG outputCount;  // bytes produced by the running list
  PUCHAR tempOutput;  // output of the running run-commands request
  ULONG tempOutputLength;

  PIO_WORKITEM connectWorkItem;  // ConnectInterruptWork; allocated at add-device, freed at removal

  // The requests handed to the device queue and not yet started, linked through
  // Tail.Overlay.ListEntry, so that cleanup can find those of its handle without looking inside
  // the queue. An entry leaves this list when start-I/O takes its request, or when cancel or
  // cleanup has taken the request out of the device queue.
  KSPIN_LOCK queuedLock;  // protects queuedRequests; taken after the cancel spin lock
  LIST_ENTRY queuedRequests;
} DRAVO_DEVICE_EXTENSION, *PDRAVO_DEVICE_EXTENSION;

inline BOOLEAN FlagIsSet(volatile LONG* flag) { return InterlockedCompareExchange(flag, 0, 0) != 0; }
inline VOID SetFlag(volatile LONG* flag, BOOLEAN value) { InterlockedExchange(flag, value ? 1 : 0); }

inline PDRAVO_DEVICE_EXTENSION ExtensionOf(PDEVICE_OBJECT fdo) {
  return (PDRAVO_DEVICE_EXTENSION)fdo->DeviceExtension;
}

// Shared by all devices: the fast mutex around the output register (initialised at entry) and
// the notification event initialised with it.
extern FAST_MUTEX OutputMutex;
extern KEVENT OutputEvent;
extern const GUID CardInterfaceGuid;
