// Register command lists and transfers, run one request at a time from the device queue.
//
// Start-I/O runs a list at once (run-commands), stores lists, returns the last transfer result,
// or starts a read or write transfer: the stored start list runs, then the transfer stays the
// device's current request until the 1 s timer times it out, a cancel is noticed at a tick, or
// cleanup ends it. A list that asks for the interrupt leaves its request current; a work item
// connects the interrupt at passive level and completes it.
//
// Who ends a running transfer: whoever sets transferTicks from a count back to -1 inside
// SynchronizeWithCard (the tick, cleanup, or start-I/O when the start list fails) completes its
// request, so each request completes exactly once.
#include "driver/CommandLists.h"

#include "driver/DebugPrint.h"
#include "driver/Dispatch.h"
#include "driver/Pnp.h"

namespace {

// The request's cancel flag, which the I/O manager sets under the cancel spin lock; read here
// without it (also at the interrupt's level).
BOOLEAN IrpCancelled(PIRP Irp) { return __atomic_load_n(&Irp->Cancel, __ATOMIC_SEQ_CST); }

LONG TransferTicks(PDRAVO_DEVICE_EXTENSION dx) {
  return InterlockedCompareExchange(&dx->transferTicks, 0, 0);
}

PIRP TransferIrp(PDRAVO_DEVICE_EXTENSION dx) {
  return (PIRP)InterlockedCompareExchangePointer((PVOID volatile*)&dx->transferIrp, NULL, NULL);
}

// The mark cleanup leaves in a handle's file object before it looks for the handle's running
// transfer: a transfer of that handle that start-I/O took from the queue meanwhile must not start
// afterwards, or nothing would end it.
UCHAR HandleCleanedUpMark;

BOOLEAN HandleCleanedUp(PIRP Irp) {
  PFILE_OBJECT file = IoGetCurrentIrpStackLocation(Irp)->FileObject;
  return file != NULL &&
         InterlockedCompareExchangePointer(&file->FsContext, NULL, NULL) == &HandleCleanedUpMark;
}

// Completes the device's current request and starts the next one: the cancel routine cleared
// under the cancel spin lock, STATUS_CANCELLED (Information 0) when the request was cancelled.
// The usage lock is released last, once nothing here touches the device any more.
VOID CompleteCurrentRequest(PDEVICE_OBJECT fdo, PIRP Irp, NTSTATUS status, ULONG_PTR information) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  KIRQL irql;
  IoAcquireCancelSpinLock(&irql);
  (VOID) IoSetCancelRoutine(Irp, NULL);
  BOOLEAN cancelled = IrpCancelled(Irp);
  IoReleaseCancelSpinLock(irql);
  if (cancelled) {
    status = STATUS_CANCELLED;
    information = 0;
  }
  CompleteIrp(Irp, status, information);
  KIRQL old;
  KeRaiseIrql(DISPATCH_LEVEL, &old);
  IoStartNextPacket(fdo, TRUE);
  KeLowerIrql(old);
  UnlockDevice(dx);
}

// ---- the interpreter ---------------------------------------------------------------------------

class ListInterpreter {
 public:
  // connectAllowed: KTXIO_IRQ_CONNECT may ask for the interrupt (a list run at once); in a list
  // that a transfer runs it is an error.
  ListInterpreter(PDRAVO_DEVICE_EXTENSION dx, const UCHAR* list, ULONG length, PUCHAR output,
                  ULONG outputLength, BOOLEAN connectAllowed)
      : dx_(dx), list_(list), length_(length), output_(output), outputLength_(outputLength),
        connectAllowed_(connectAllowed) {
    header_ = outputLength >= 4;
    next_ = header_ ? 4 : 0;
    window_ = dx->CardRegBaseAddr != NULL ? dx->registerLength : 0;
    irp_ = dx->fdo != NULL ? dx->fdo->CurrentIrp : NULL;
  }

  BOOLEAN Run() {
    if (header_) dx_->outputCount += 4;
    ULONG passedAt;
    if (DelayPassesLimit(&passedAt)) Fail(KTXIO_ERR_LIST_DELAY, passedAt);
    while (at_ < length_ && error_ == KTXIO_OK) {
      if (irp_ != NULL && IrpCancelled(irp_)) {
        Fail(KTXIO_ERR_CANCELLED, at_);  // the command that was not run
        break;
      }
      Step();
    }
    if (header_) {
      output_[0] = (UCHAR)error_;
      output_[1] = (UCHAR)(error_ >> 8);
      output_[2] = (UCHAR)position_;
      output_[3] = (UCHAR)(position_ >> 8);
    }
    return error_ == KTXIO_OK;
  }

 private:
  // Whether the delays the list would busy-wait add up to more than KTXIO_MAX_LIST_DELAY; at is
  // then the offset of the delay byte that passes it. Counted as the list would run: up to the
  // first command that stops it (a bad opcode or delay, a missing operand), every READS as if all
  // its bytes had room, every WRITES for the data bytes present.
  BOOLEAN DelayPassesLimit(PULONG at) const {
    ULONGLONG total = 0;
    ULONG i = 0;
    while (i < length_) {
      UCHAR op = list_[i++];
      ULONG operands;
      switch (op) {
        case KTXIO_OR: case KTXIO_AND: case KTXIO_XOR: case KTXIO_WRITE:
          operands = 2;
          break;
        case KTXIO_READ: case KTXIO_DELAY: case KTXIO_TIMEOUT: case KTXIO_WRITE_NEXT:
        case KTXIO_READ_NEXT:
          operands = 1;
          break;
        case KTXIO_WRITES: case KTXIO_READS: case KTXIO_IRQ_CONNECT:
          operands = 3;
          break;
        default:
          return FALSE;
      }
      if (length_ - i < operands) return FALSE;
      ULONG delayAt = op == KTXIO_DELAY ? i : i + 2;
      i += operands;
      if (op != KTXIO_DELAY && op != KTXIO_WRITES && op != KTXIO_READS) continue;
      UCHAR delay = list_[delayAt];
      if (delay > KTXIO_MAX_DELAY) return FALSE;
      ULONG times = 1;
      if (op != KTXIO_DELAY) {
        times = list_[delayAt - 1];
        if (op == KTXIO_WRITES) {
          if (length_ - i < times) times = length_ - i;
          i += times;
        }
      }
      total += (ULONGLONG)times * delay;
      if (total > KTXIO_MAX_LIST_DELAY) {
        *at = delayAt;
        return TRUE;
      }
    }
    return FALSE;
  }

  // Takes n operand bytes; false (error 2 at the last byte present) when the list is too short.
  BOOLEAN Take(ULONG n, UCHAR* operands) {
    if (length_ - at_ < n) {
      Fail(KTXIO_ERR_SHORT_LIST, length_ - 1);
      return FALSE;
    }
    for (ULONG k = 0; k < n; ++k) operands[k] = list_[at_++];
    return TRUE;
  }
  VOID Fail(USHORT error, ULONG position) {
    error_ = error;
    position_ = (USHORT)position;
  }
  // The offset of the last byte taken.
  ULONG Last() const { return at_ - 1; }

  UCHAR ReadRegister(UCHAR reg) {
    if (reg >= window_) return 0;
    return READ_REGISTER_UCHAR(dx_->CardRegBaseAddr + reg);
  }
  VOID WriteRegister(UCHAR reg, UCHAR value) {
    if (reg >= window_) return;
    WRITE_REGISTER_UCHAR(dx_->CardRegBaseAddr + reg, value);
    KeMemoryBarrier();
  }
  BOOLEAN Room() const { return next_ < outputLength_; }
  VOID Append(UCHAR value) {
    output_[next_++] = value;
    dx_->outputCount += 1;
  }
  // Reads a register into the output; error 3 at the last byte taken when the output is full
  // (checked first, so that a register whose read has an effect is not read for nothing).
  BOOLEAN ReadInto(UCHAR reg) {
    if (!Room()) {
      Fail(KTXIO_ERR_OUTPUT_FULL, Last());
      return FALSE;
    }
    Append(ReadRegister(reg));
    return TRUE;
  }
  BOOLEAN DelayOk(UCHAR us) {
    if (us <= KTXIO_MAX_DELAY) return TRUE;
    Fail(KTXIO_ERR_DELAY, Last());
    return FALSE;
  }
  // A transfer byte for WRITE_NEXT / READ_NEXT; null with the error set when there is none.
  PUCHAR TransferByte() {
    if (TransferTicks(dx_) == -1) {
      Fail(KTXIO_ERR_NO_TRANSFER, Last());
      return NULL;
    }
    if (dx_->transferAvail == 0) {
      Fail(KTXIO_ERR_TRANSFER_DONE, Last());
      return NULL;
    }
    --dx_->transferAvail;
    return dx_->transferCursor++;
  }

  VOID Step() {
    ULONG opAt = at_;
    UCHAR op = list_[at_++];
    UCHAR a[3];
    switch (op) {
      case KTXIO_OR:
      case KTXIO_AND:
      case KTXIO_XOR:
      case KTXIO_WRITE: {
        if (!Take(2, a)) return;
        UCHAR value = a[1];
        if (op == KTXIO_OR) value = (UCHAR)(ReadRegister(a[0]) | value);
        if (op == KTXIO_AND) value = (UCHAR)(ReadRegister(a[0]) & value);
        if (op == KTXIO_XOR) value = (UCHAR)(ReadRegister(a[0]) ^ value);
        WriteRegister(a[0], value);
        return;
      }
      case KTXIO_READ:
        if (Take(1, a)) ReadInto(a[0]);
        return;
      case KTXIO_DELAY:
        if (Take(1, a) && DelayOk(a[0])) KeStallExecutionProcessor(a[0]);
        return;
      case KTXIO_WRITES: {
        if (!Take(3, a) || !DelayOk(a[2])) return;
        // Each data byte present is written; one missing stops the list there.
        ULONG count = a[1];
        BOOLEAN short_ = length_ - at_ < count;
        if (short_) count = length_ - at_;
        for (ULONG k = 0; k < count; ++k) {
          WriteRegister(a[0], list_[at_++]);
          KeStallExecutionProcessor(a[2]);
        }
        if (short_) Fail(KTXIO_ERR_SHORT_LIST, length_ - 1);
        return;
      }
      case KTXIO_READS:
        if (!Take(3, a) || !DelayOk(a[2])) return;
        for (ULONG k = 0; k < a[1]; ++k) {
          if (!ReadInto(a[0])) return;
          KeStallExecutionProcessor(a[2]);
        }
        return;
      case KTXIO_IRQ_CONNECT:
        if (!Take(3, a)) return;
        if (!connectAllowed_) {
          // A transfer's list runs under the connected interrupt's lock, and the request it
          // serves is the transfer: nothing could connect again from there.
          Fail(KTXIO_ERR_CONNECT_IN_TRANSFER, Last());
        } else if (!dx_->interruptFound) {
          Fail(KTXIO_ERR_NO_INTERRUPT, Last());
        } else if (a[0] >= window_) {
          Fail(KTXIO_ERR_IRQ_REGISTER, Last());
        } else if ((a[2] & ~a[1]) != 0) {
          Fail(KTXIO_ERR_IRQ_VALUE, Last());
        } else {
          dx_->interruptTestRegister = a[0];
          dx_->interruptTestMask = a[1];
          dx_->interruptTestValue = a[2];
          dx_->connectPending = 1;  // the work item is requested once the list has finished
        }
        return;
      case KTXIO_TIMEOUT:
        if (Take(1, a)) dx_->timeoutSeconds = a[0];
        return;
      case KTXIO_WRITE_NEXT:
      case KTXIO_READ_NEXT: {
        if (!Take(1, a)) return;
        PUCHAR byte = TransferByte();
        if (byte == NULL) return;
        if (op == KTXIO_WRITE_NEXT) WriteRegister(a[0], *byte);
        else *byte = ReadRegister(a[0]);
        return;
      }
      default:
        Fail(op < 64 ? KTXIO_ERR_OPCODE : KTXIO_ERR_BAD_OPCODE, opAt);
        return;
    }
  }

  PDRAVO_DEVICE_EXTENSION dx_;
  const UCHAR* list_;
  ULONG length_;
  PUCHAR output_;
  ULONG outputLength_;
  BOOLEAN connectAllowed_;
  BOOLEAN header_;
  ULONG next_;    // where the next byte read goes
  ULONG window_;  // register window length; 0 when the registers are not mapped
  PIRP irp_;
  ULONG at_ = 0;  // the next list byte
  USHORT error_ = KTXIO_OK;
  USHORT position_ = 0;
};

// ---- synchronised routines -----------------------------------------------------------------

struct IoctlRun {
  PDRAVO_DEVICE_EXTENSION dx;
  const UCHAR* list;
  ULONG length;
};

// Runs the run-commands request's input list into the temporary output.
BOOLEAN RunIoctlCommands(IoctlRun* run) {
  return RunCommandList(run->dx, run->list, run->length, run->dx->tempOutput,
                        run->dx->tempOutputLength);
}

BOOLEAN RunIoctlCommandsSynched(PVOID context) { return RunIoctlCommands((IoctlRun*)context); }

// Runs a transfer's first list into the transfer result; TRUE when the transfer is over (no byte
// to move, or the list failed: transferTicks back to -1), FALSE when it goes on with ticks set.
BOOLEAN RunTransferList(PDRAVO_DEVICE_EXTENSION dx, const UCHAR* list, ULONG length, LONG ticks) {
  if (HandleCleanedUp(TransferIrp(dx))) {
    dx->transferStatus = STATUS_CANCELLED;
    return TRUE;
  }
  if (list == NULL) {  // a read without a start list: the timer may end it from here on
    InterlockedExchange(&dx->transferTicks, ticks);
    return FALSE;
  }
  if (dx->transferAvail == 0) return TRUE;
  InterlockedExchange(&dx->transferTicks, ticks);
  dx->outputCount = 0;
  ListInterpreter interpreter(dx, list, length, dx->transferResult, DRAVO_TRANSFER_RESULT, FALSE);
  BOOLEAN ok = interpreter.Run();
  dx->transferResultCount = dx->outputCount;
  if (ok) return FALSE;
  dx->transferStatus = STATUS_UNSUCCESSFUL;
  InterlockedExchange(&dx->transferTicks, -1);
  return TRUE;
}

struct TransferStart {
  PDRAVO_DEVICE_EXTENSION dx;
  LONG ticks;
};

BOOLEAN RunStartReadCommands(PVOID context) {
  TransferStart* start = (TransferStart*)context;
  PDRAVO_DEVICE_EXTENSION dx = start->dx;
  return RunTransferList(dx, dx->readStartList, dx->readStartListLength, start->ticks);
}

BOOLEAN RunWriteCommands(PVOID context) {
  TransferStart* start = (TransferStart*)context;
  PDRAVO_DEVICE_EXTENSION dx = start->dx;
  return RunTransferList(dx, dx->writeList, dx->writeListLength, start->ticks);
}

// Ends the running transfer with status; the caller completes the request it hands back.
PIRP EndTransfer(PDRAVO_DEVICE_EXTENSION dx, NTSTATUS status) {
  InterlockedExchange(&dx->transferTicks, -1);
  dx->transferStatus = status;
  return TransferIrp(dx);
}

struct TransferEnd {
  PDRAVO_DEVICE_EXTENSION dx;
  PFILE_OBJECT file;  // cleanup: only a transfer of this handle
  PIRP ended;         // the transfer's request when it is over
};

// One second of the running transfer: a cancelled request ends it with STATUS_CANCELLED; else
// the count goes down and at 0 the transfer ends with STATUS_NO_MEDIA_IN_DEVICE.
BOOLEAN TransferTimeoutTick(PVOID context) {
  TransferEnd* end = (TransferEnd*)context;
  PDRAVO_DEVICE_EXTENSION dx = end->dx;
  LONG ticks = TransferTicks(dx);
  if (ticks == -1) return FALSE;
  if (IrpCancelled(TransferIrp(dx))) {
    end->ended = EndTransfer(dx, STATUS_CANCELLED);
    return TRUE;
  }
  if (ticks - 1 <= 0) {
    end->ended = EndTransfer(dx, STATUS_NO_MEDIA_IN_DEVICE);
    return TRUE;
  }
  InterlockedExchange(&dx->transferTicks, ticks - 1);
  return FALSE;
}

BOOLEAN CancelTransferSynched(PVOID context) {
  TransferEnd* end = (TransferEnd*)context;
  PDRAVO_DEVICE_EXTENSION dx = end->dx;
  if (TransferTicks(dx) == -1) return FALSE;
  PIRP Irp = TransferIrp(dx);
  if (IoGetCurrentIrpStackLocation(Irp)->FileObject != end->file) return FALSE;
  end->ended = EndTransfer(dx, STATUS_CANCELLED);
  return TRUE;
}

// Completes a transfer that is over, with its status and the bytes it moved.
VOID CompleteTransfer(PDRAVO_DEVICE_EXTENSION dx, PIRP Irp) {
  CompleteCurrentRequest(dx->fdo, Irp, dx->transferStatus,
                         dx->transferLength - dx->transferAvail);
}

// ---- start-I/O -------------------------------------------------------------------------------

VOID StartTransfer(PDEVICE_OBJECT fdo, PIRP Irp, BOOLEAN write) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
  PUCHAR list = write ? dx->writeList : dx->readList;
  if (list == NULL || !FlagIsSet(&dx->interruptConnected)) {
    CompleteCurrentRequest(fdo, Irp, STATUS_INVALID_DEVICE_REQUEST, 0);
    return;
  }
  ULONG length = write ? stack->Parameters.Write.Length : stack->Parameters.Read.Length;
  dx->transferCursor = (PUCHAR)Irp->AssociatedIrp.SystemBuffer;
  dx->transferAvail = length;
  dx->transferLength = length;
  dx->transferStatus = STATUS_SUCCESS;
  dx->transferDirection = write ? 1 : 0;
  dx->transferResult[4] = 0;
  InterlockedExchangePointer((PVOID volatile*)&dx->transferIrp, Irp);
  UCHAR seconds = dx->timeoutSeconds != 0 ? dx->timeoutSeconds : DRAVO_DEFAULT_TIMEOUT;
  TransferStart start = {dx, write ? (LONG)dx->timeoutSeconds + 1 : (LONG)seconds};
  IoStartTimer(fdo);
  SetFlag(&dx->timerStarted, TRUE);

  BOOLEAN over;
  if (write) {
    over = SynchronizeWithCard(dx, RunWriteCommands, &start);
  } else {
    if (dx->readStartList != NULL) DebugPrint("DravoStartIo: Read: Running start read commands");
    over = SynchronizeWithCard(dx, RunStartReadCommands, &start);
  }
  if (over && dx->transferStatus == STATUS_CANCELLED) CompleteCurrentRequest(fdo, Irp, STATUS_CANCELLED, 0);
  else if (over) CompleteCurrentRequest(fdo, Irp, STATUS_UNSUCCESSFUL, dx->outputCount);
}

VOID RunCommandsRequest(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
  ULONG outputLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
  PUCHAR temp = NULL;
  if (outputLength > 0) {
    temp = (PUCHAR)ExAllocatePoolWithTag(NonPagedPool, outputLength, DRAVO_POOL_TAG);
    if (temp == NULL) {
      CompleteCurrentRequest(fdo, Irp, STATUS_UNSUCCESSFUL, 0);
      return;
    }
    RtlZeroMemory(temp, outputLength);
  }
  dx->tempOutput = temp;
  dx->tempOutputLength = outputLength;
  IoctlRun run = {dx, (const UCHAR*)Irp->AssociatedIrp.SystemBuffer,
                  stack->Parameters.DeviceIoControl.InputBufferLength};
  BOOLEAN ok = SynchronizeWithCard(dx, RunIoctlCommandsSynched, &run);
  if (dx->connectPending) {
    // The request stays current; the work item connects the interrupt and completes it.
    dx->connectFailedList = !ok;
    IoQueueWorkItem(dx->connectWorkItem, ConnectInterruptWork, DelayedWorkQueue, dx);
    return;
  }
  if (temp != NULL) {
    RtlCopyMemory(Irp->AssociatedIrp.SystemBuffer, temp, outputLength);
    ExFreePool(temp);
  }
  dx->tempOutput = NULL;
  CompleteCurrentRequest(fdo, Irp, ok ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL, dx->outputCount);
}

VOID TransferResultRequest(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  ULONG outputLength =
      IoGetCurrentIrpStackLocation(Irp)->Parameters.DeviceIoControl.OutputBufferLength;
  PUCHAR out = (PUCHAR)Irp->AssociatedIrp.SystemBuffer;
  ULONG n = dx->transferResultCount < outputLength ? dx->transferResultCount : outputLength;
  if (n > DRAVO_TRANSFER_RESULT) n = DRAVO_TRANSFER_RESULT;
  if (n > 0) RtlCopyMemory(out, dx->transferResult, n);
  if (outputLength > n) out[n++] = 0;  // the byte after the result, always 0
  CompleteCurrentRequest(fdo, Irp, STATUS_SUCCESS, n);
}

}  // namespace

BOOLEAN RunCommandList(PDRAVO_DEVICE_EXTENSION dx, const UCHAR* list, ULONG length,
                       PUCHAR output, ULONG outputLength) {
  ListInterpreter interpreter(dx, list, length, output, outputLength, TRUE);
  return interpreter.Run();
}

BOOLEAN SynchronizeWithCard(PDRAVO_DEVICE_EXTENSION dx, PKSYNCHRONIZE_ROUTINE routine,
                            PVOID context) {
  KIRQL irql;
  KeAcquireSpinLock(&dx->connectionLock, &irql);
  BOOLEAN result = FlagIsSet(&dx->interruptConnected)
                       ? KeSynchronizeExecution(dx->interruptObject, routine, context)
                       : routine(context);
  KeReleaseSpinLock(&dx->connectionLock, irql);
  return result;
}

NTSTATUS StoreCommands(PUCHAR* list, PULONG listLength, ULONG length, const UCHAR* data) {
  if (length == 0) return STATUS_INVALID_PARAMETER;
  if (*list != NULL) ExFreePool(*list);
  *list = NULL;
  *listLength = 0;
  PUCHAR copy = (PUCHAR)ExAllocatePoolWithTag(NonPagedPool, length, DRAVO_POOL_TAG);
  if (copy == NULL) return STATUS_NO_MEMORY;
  RtlCopyMemory(copy, data, length);
  *list = copy;
  *listLength = length;
  return STATUS_SUCCESS;
}

VOID NoteQueuedRequest(PDRAVO_DEVICE_EXTENSION dx, PIRP Irp) {
  ExInterlockedInsertTailList(&dx->queuedRequests, &Irp->Tail.Overlay.ListEntry, &dx->queuedLock);
}

namespace {
// Takes a request out of the list of those not yet started (at dispatch level).
VOID ForgetQueuedRequest(PDRAVO_DEVICE_EXTENSION dx, PIRP Irp) {
  KeAcquireSpinLockAtDpcLevel(&dx->queuedLock);
  RemoveEntryList(&Irp->Tail.Overlay.ListEntry);
  KeReleaseSpinLockFromDpcLevel(&dx->queuedLock);
}
}  // namespace

VOID DravoStartIo(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  ForgetQueuedRequest(dx, Irp);
  dx->outputCount = 0;
  dx->connectPending = 0;
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
  const UCHAR* input = (const UCHAR*)Irp->AssociatedIrp.SystemBuffer;
  ULONG inputLength = stack->Parameters.DeviceIoControl.InputBufferLength;
  NTSTATUS status;
  switch (stack->MajorFunction) {
    case IRP_MJ_READ:
      StartTransfer(fdo, Irp, FALSE);
      return;
    case IRP_MJ_WRITE:
      StartTransfer(fdo, Irp, TRUE);
      return;
    case IRP_MJ_DEVICE_CONTROL:
      break;
    default:
      CompleteCurrentRequest(fdo, Irp, STATUS_NOT_SUPPORTED, 0);
      return;
  }
  switch (stack->Parameters.DeviceIoControl.IoControlCode) {
    case IOCTL_RUN_COMMANDS:
      RunCommandsRequest(fdo, Irp);
      return;
    case IOCTL_STORE_CMDS_FOR_READ:
      DebugPrint("DravoStartIo: Store cmds for read");
      status = StoreCommands(&dx->readList, &dx->readListLength, inputLength, input);
      break;
    case IOCTL_STORE_CMDS_FOR_READ_START:
      DebugPrint("DravoStartIo: Store cmds for read start");
      status = StoreCommands(&dx->readStartList, &dx->readStartListLength, inputLength, input);
      break;
    case IOCTL_STORE_CMDS_FOR_WRITE:
      DebugPrint("DravoStartIo: Store cmds for write");
      status = StoreCommands(&dx->writeList, &dx->writeListLength, inputLength, input);
      break;
    case IOCTL_GET_TRANSFER_RESULT:
      TransferResultRequest(fdo, Irp);
      return;
    default:
      status = STATUS_NOT_SUPPORTED;
      break;
  }
  CompleteCurrentRequest(fdo, Irp, status, 0);
}

VOID DravoCancelIrp(PDEVICE_OBJECT fdo, PIRP Irp) {
  if (Irp == fdo->CurrentIrp) {
    // Left to its running path: the list's cancel test, the work item, the timer or cleanup.
    DebugPrint("DravoCancelIrp: IRP running in StartIo");
    IoReleaseCancelSpinLock(Irp->CancelIrql);
    return;
  }
  DebugPrint("DravoCancelIrp: IRP in StartIo queue");
  BOOLEAN removed =
      KeRemoveEntryDeviceQueue(&fdo->DeviceQueue, &Irp->Tail.Overlay.DeviceQueueEntry);
  if (removed) ForgetQueuedRequest(ExtensionOf(fdo), Irp);
  IoReleaseCancelSpinLock(Irp->CancelIrql);
  if (removed) {
    CompleteIrp(Irp, STATUS_CANCELLED, 0);
    UnlockDevice(ExtensionOf(fdo));
  }
}

NTSTATUS DravoDispatchCleanup(PDEVICE_OBJECT fdo, PIRP Irp) {
  PDRAVO_DEVICE_EXTENSION dx = ExtensionOf(fdo);
  DebugPrint("DravoDispatchCleanup");
  PFILE_OBJECT file = IoGetCurrentIrpStackLocation(Irp)->FileObject;
  if (file != NULL) InterlockedExchangePointer(&file->FsContext, &HandleCleanedUpMark);

  // The queued requests of this handle leave the queue under the cancel spin lock, so that no
  // cancel routine can run for them any more; the requests of other handles stay. A request that
  // the queue no longer holds is starting now: it runs as any other.
  LIST_ENTRY cancelled;
  InitializeListHead(&cancelled);
  KIRQL irql;
  IoAcquireCancelSpinLock(&irql);
  KeAcquireSpinLockAtDpcLevel(&dx->queuedLock);
  PLIST_ENTRY head = &dx->queuedRequests;
  for (PLIST_ENTRY entry = head->Flink; entry != head;) {
    PLIST_ENTRY next = entry->Flink;
    PIRP queued = CONTAINING_RECORD(entry, IRP, Tail.Overlay.ListEntry);
    if (IoGetCurrentIrpStackLocation(queued)->FileObject == file &&
        KeRemoveEntryDeviceQueue(&fdo->DeviceQueue, &queued->Tail.Overlay.DeviceQueueEntry)) {
      RemoveEntryList(entry);
      (VOID) IoSetCancelRoutine(queued, NULL);
      InsertTailList(&cancelled, &queued->Tail.Overlay.ListEntry);
    }
    entry = next;
  }
  KeReleaseSpinLockFromDpcLevel(&dx->queuedLock);
  IoReleaseCancelSpinLock(irql);
  while (!IsListEmpty(&cancelled)) {
    PIRP queued = CONTAINING_RECORD(RemoveHeadList(&cancelled), IRP, Tail.Overlay.ListEntry);
    CompleteIrp(queued, STATUS_CANCELLED, 0);
    UnlockDevice(dx);
  }

  // Then the running transfer of this handle, if any.
  TransferEnd end = {dx, file, NULL};
  if (SynchronizeWithCard(dx, CancelTransferSynched, &end)) CompleteTransfer(dx, end.ended);
  return CompleteIrp(Irp, STATUS_SUCCESS, 0);
}

VOID DravoTimer(PDEVICE_OBJECT fdo, PVOID context) {
  PDRAVO_DEVICE_EXTENSION dx = (PDRAVO_DEVICE_EXTENSION)context;
  if (TransferTicks(dx) == -1) return;
  TransferEnd end = {dx, NULL, NULL};
  if (SynchronizeWithCard(dx, TransferTimeoutTick, &end)) CompleteTransfer(dx, end.ended);
}

VOID ConnectInterruptWork(PDEVICE_OBJECT fdo, PVOID context) {
  PDRAVO_DEVICE_EXTENSION dx = (PDRAVO_DEVICE_EXTENSION)context;
  dx->connectPending = 0;
  KIRQL irql;
  IoAcquireCancelSpinLock(&irql);
  PIRP Irp = fdo->CurrentIrp;
  IoReleaseCancelSpinLock(irql);
  if (Irp == NULL) return;

  NTSTATUS status;
  if (IrpCancelled(Irp)) {
    status = STATUS_CANCELLED;
  } else {
    // A second connection replaces the first: the earlier one is let go before.
    DisconnectCardInterrupt(dx);
    PKINTERRUPT interrupt = NULL;
    status = IoConnectInterrupt(&interrupt, DravoInterruptService, dx, NULL,
                                dx->interruptVector, dx->interruptLevel, dx->interruptLevel,
                                dx->interruptMode, FALSE, dx->interruptAffinity, FALSE);
    if (NT_SUCCESS(status)) {
      KeAcquireSpinLock(&dx->connectionLock, &irql);
      dx->interruptObject = interrupt;
      SetFlag(&dx->interruptConnected, TRUE);
      KeReleaseSpinLock(&dx->connectionLock, irql);
      if (dx->connectFailedList) status = STATUS_UNSUCCESSFUL;  // the header holds the error
    } else if (dx->tempOutputLength >= 4) {
      dx->tempOutput[0] = KTXIO_ERR_CONNECT_FAILED;
      dx->tempOutput[1] = 0;
    }
  }
  if (dx->tempOutput != NULL) {
    RtlCopyMemory(Irp->AssociatedIrp.SystemBuffer, dx->tempOutput, dx->tempOutputLength);
    ExFreePool(dx->tempOutput);
    dx->tempOutput = NULL;
  }
  CompleteCurrentRequest(fdo, Irp, status, dx->outputCount);
}

BOOLEAN DravoInterruptService(PKINTERRUPT interrupt, PVOID context) {
  PDRAVO_DEVICE_EXTENSION dx = (PDRAVO_DEVICE_EXTENSION)context;
  // The test register was checked against the window when it was stored.
  if (dx->CardRegBaseAddr == NULL || dx->interruptTestRegister >= dx->registerLength)
    return FALSE;
  UCHAR value = READ_REGISTER_UCHAR(dx->CardRegBaseAddr + dx->interruptTestRegister);
  return (UCHAR)(value & dx->interruptTestMask) == dx->interruptTestValue;
}

VOID DravoDpcForIsr(PKDPC dpc, PDEVICE_OBJECT fdo, PIRP Irp, PVOID context) {}

VOID DisconnectCardInterrupt(PDRAVO_DEVICE_EXTENSION dx) {
  KIRQL irql;
  KeAcquireSpinLock(&dx->connectionLock, &irql);
  PKINTERRUPT interrupt = NULL;
  if (InterlockedExchange(&dx->interruptConnected, 0) != 0) {
    interrupt = dx->interruptObject;
    dx->interruptObject = NULL;
  }
  KeReleaseSpinLock(&dx->connectionLock, irql);
  if (interrupt != NULL) IoDisconnectInterrupt(interrupt);
}

VOID FreeStoredCommandLists(PDRAVO_DEVICE_EXTENSION dx) {
  PUCHAR* lists[] = {&dx->readList, &dx->readStartList, &dx->writeList};
  for (PUCHAR* list : lists) {
    if (*list != NULL) ExFreePool(*list);
    *list = NULL;
  }
  dx->readListLength = dx->readStartListLength = dx->writeListLength = 0;
}
