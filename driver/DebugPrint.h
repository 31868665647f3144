// The driver's debug log: messages formatted into a small buffer, stamped with the time and the
// driver's name, queued, and written once a second by a system thread to the outside log device
// \Device\KTXDebugPrint, one record per write.
//
// Conversions of the formatter: %c %C one byte; %d %i signed 32-bit; %u unsigned 32-bit; %D signed
// 64-bit; %x 32-bit upper-case hexadecimal; %l %L 64-bit hexadecimal; %s narrow string; %S wide
// string; %T counted wide string (PUNICODE_STRING); %I a request (PIRP), by name. A width is
// decimal digits (the first 1-9) or *, taken from the next int argument.
#pragma once

#include "driver/Kernel.h"

#define DEBUGPRINT_BUFFER 100  // bytes a message is formatted into, NUL included
// The most records queued at once. Each is a non-paged pool block of at most about 140 bytes with
// the driver's name, so the queue holds at most about 70 KB while the log device is away. Past it
// the newest message is dropped; the next one queued is preceded by a record
// "DebugPrint: N messages dropped".
#define DEBUGPRINT_QUEUE_LIMIT 512

// Starts the channel and its thread under the driver's name (at driver entry).
VOID DebugPrintStart(const char* driverName);
// Logs "DebugPrint logging ended", lets the thread write what is queued and waits until it ends
// (at unload).
VOID DebugPrintStop();
// Formats a message and queues it; dropped unless the channel is started.
VOID DebugPrint(const char* format, ...);
// Queues one message as it stands, stamped with the current time; dropped unless started, and
// counted as dropped when the queue is full or the pool is exhausted.
VOID DebugPrintSend(const char* text);
// Records queued now and not yet written or freed.
LONG DebugPrintQueuedRecords();

// What a conversion takes from the arguments.
enum DebugArgKind {
  DebugArgInt,            // c C d i u x, and the width of *
  DebugArgInt64,          // D l L
  DebugArgString,         // s
  DebugArgWideString,     // S
  DebugArgCountedString,  // T
  DebugArgRequest,        // I
};
union DebugArg {
  LONG i;
  LONGLONG q;
  const char* s;
  const WCHAR* w;
  PCUNICODE_STRING t;
  PIRP irp;
};
typedef DebugArg (*DebugArgSource)(PVOID state, DebugArgKind kind);

// Formats into buffer (size bytes, NUL-terminated and cut to fit; nothing when size is 0),
// taking each argument from source. Returns the characters written before the NUL.
ULONG DebugPrintFormat(PCHAR buffer, ULONG size, const char* format, DebugArgSource source,
                       PVOID state);
// The same over variable arguments.
ULONG DebugPrintFormatV(PCHAR buffer, ULONG size, const char* format, va_list args);
