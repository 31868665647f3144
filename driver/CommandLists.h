// Register command lists, read and write transfers, the start-I/O routine that runs them one at a
// time, cancel, cleanup, the transfer timer and the deferred interrupt connection.
//
// A command list is a byte string of commands, each an opcode followed by its operands:
//   0 OR reg,value   1 AND reg,value   2 XOR reg,value   3 WRITE reg,value   4 READ reg
//   5 DELAY us   6 WRITES reg,count,delay,data...   7 READS reg,count,delay
//   8 IRQ_CONNECT reg,mask,value   9 TIMEOUT seconds   10 WRITE_NEXT reg   11 READ_NEXT reg
// An output of 4 bytes or more starts with the header {error, position} (two 16-bit values,
// little-endian), then the bytes read; a shorter output holds only the bytes read.
#pragma once

#include "driver/DeviceExtension.h"

// Opcodes of the command lists, as the card library names them.
enum KtxIoOpcode {
  KTXIO_OR = 0,
  KTXIO_AND = 1,
  KTXIO_XOR = 2,
  KTXIO_WRITE = 3,
  KTXIO_READ = 4,
  KTXIO_DELAY = 5,
  KTXIO_WRITES = 6,
  KTXIO_READS = 7,
  KTXIO_IRQ_CONNECT = 8,
  KTXIO_TIMEOUT = 9,
  KTXIO_WRITE_NEXT = 10,
  KTXIO_READ_NEXT = 11,
};

// Errors a list stops with, as they appear in the header.
enum KtxIoError {
  KTXIO_OK = 0,
  KTXIO_ERR_OPCODE = 1,           // opcode 12-63
  KTXIO_ERR_SHORT_LIST = 2,       // an operand or data byte beyond the list's end
  KTXIO_ERR_OUTPUT_FULL = 3,      // a byte read with no room left in the output
  KTXIO_ERR_NO_INTERRUPT = 4,     // IRQ_CONNECT on a card without an interrupt
  KTXIO_ERR_IRQ_REGISTER = 6,     // IRQ_CONNECT register outside the window
  KTXIO_ERR_IRQ_VALUE = 7,        // IRQ_CONNECT value with a bit outside the mask
  KTXIO_ERR_CONNECT_FAILED = 8,   // the interrupt could not be connected
  KTXIO_ERR_NO_TRANSFER = 9,      // WRITE_NEXT / READ_NEXT with no transfer running
  KTXIO_ERR_TRANSFER_DONE = 10,   // WRITE_NEXT / READ_NEXT with no transfer byte left
  KTXIO_ERR_DELAY = 11,           // a delay above 60 microseconds
  KTXIO_ERR_CANCELLED = 12,       // the request was cancelled
  KTXIO_ERR_BAD_OPCODE = 13,      // opcode 64-255
  KTXIO_ERR_LIST_DELAY = 14,      // the list's delays add up to more than KTXIO_MAX_LIST_DELAY;
                                  // nothing of it ran
  KTXIO_ERR_CONNECT_IN_TRANSFER = 15,  // IRQ_CONNECT in a list that a read or write runs
};

#define KTXIO_MAX_DELAY 60         // microseconds
// The most a list may busy-wait in all (DELAY, and the delays of WRITES and READS), in
// microseconds. A list runs at dispatch level, under the interrupt's lock once it is connected,
// where the processor does nothing else: 50 ms lets three full WRITES or READS of 255 bytes at
// the longest delay through, and keeps a list far from what a watchdog would stop.
#define KTXIO_MAX_LIST_DELAY 50000
#define DRAVO_DEFAULT_TIMEOUT 10   // seconds, when the lists set none
#define DRAVO_TRANSFER_RESULT 5    // bytes: the list header and one data byte

// Runs a list over the card's register window into output. Adds 4 to dx->outputCount for the
// header (outputs of 4 bytes or more) and one per byte read. True when the list ran to its end;
// false on an error, which the header then holds. The current request of the device queue, if
// any, is tested for cancel before each command. A list whose delays add up to more than
// KTXIO_MAX_LIST_DELAY runs none of its commands: error 14 at the delay byte that passes it.
BOOLEAN RunCommandList(PDRAVO_DEVICE_EXTENSION dx, const UCHAR* list, ULONG length,
                       PUCHAR output, ULONG outputLength);

// Runs routine with the transfer state of the card to itself: under connectionLock, and under
// the interrupt lock when the interrupt is connected. Returns the routine's result.
BOOLEAN SynchronizeWithCard(PDRAVO_DEVICE_EXTENSION dx, PKSYNCHRONIZE_ROUTINE routine,
                            PVOID context);

// Stores a copy of a list in a slot: STATUS_INVALID_PARAMETER for length 0, STATUS_NO_MEMORY
// when the pool is exhausted (the slot is then empty).
NTSTATUS StoreCommands(PUCHAR* list, PULONG listLength, ULONG length, const UCHAR* data);

// Notes a request about to be handed to the device queue (IoStartPacket), so that cleanup can
// find it.
VOID NoteQueuedRequest(PDRAVO_DEVICE_EXTENSION dx, PIRP Irp);
VOID DravoStartIo(PDEVICE_OBJECT fdo, PIRP Irp);
VOID DravoCancelIrp(PDEVICE_OBJECT fdo, PIRP Irp);
NTSTATUS DravoDispatchCleanup(PDEVICE_OBJECT fdo, PIRP Irp);
VOID DravoTimer(PDEVICE_OBJECT fdo, PVOID context);
VOID ConnectInterruptWork(PDEVICE_OBJECT fdo, PVOID context);
BOOLEAN DravoInterruptService(PKINTERRUPT interrupt, PVOID context);
VOID DravoDpcForIsr(PKDPC dpc, PDEVICE_OBJECT fdo, PIRP Irp, PVOID context);
// Disconnects the interrupt if a command list connected it (at the last close and at stop).
VOID DisconnectCardInterrupt(PDRAVO_DEVICE_EXTENSION dx);
// Frees the three stored lists (at removal).
VOID FreeStoredCommandLists(PDRAVO_DEVICE_EXTENSION dx);
