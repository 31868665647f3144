// Motion records: one axis move per record, collected in a batch of up to six and started
// together, and the per-axis position bookkeeping that card commands answer from. Everything
// here is guarded by CardStateMutex (Cards.h).
#pragma once

#include "driver/DeviceExtension.h"

#define DRAVO_BATCH_SIZE 6
#define DRAVO_SPEED_SCALE_FULL 8191  // speed scale of full speed; also the highest speed
#define DRAVO_CONTROL_NEGATIVE 0x800  // control word bit: the move runs in negative direction

// One queued record with the card of its axis (the record's axis field holds the axis within
// the card).
struct DravoBatchEntry {
  MotionRecord record;
  PDRAVO_DEVICE_EXTENSION card;
};

extern DravoBatchEntry MotionBatch[DRAVO_BATCH_SIZE];
extern LONG MotionBatchCount;
extern UCHAR MotionBatchFlags[DRAVO_BATCH_SIZE];  // per record: its start changed direction
extern LONG SpeedScale;      // out of 8191; speeds are scaled by it at start
extern LONG StallTime;       // microseconds between a direction change and the start
// The longest stall time card command 14 sets: every record of a batch that turns its axis
// busy-waits it, with the card state held, so a batch of six holds every caller at most 60 ms.
#define DRAVO_MAX_STALL_TIME 10000
extern LONG KeptMaximum;     // largest field 0x64 of the started batches; card commands 12, 13
extern LONG SpareCommandValue;  // read by card command 15; nothing sets it

// Takes one record (the axis field is replaced by the axis within its card).
NTSTATUS CardMoveIoctl(PDRAVO_DEVICE_EXTENSION dx, MotionRecord* record);

// With CardStateMutex held:
// Empties the batch and sets the shared motion values as after a reset.
VOID ResetMotionValues();
// Drops the card's queued records (the card leaves the table).
VOID DropBatchRecordsOf(PDRAVO_DEVICE_EXTENSION card);
// Stops the axis and clears its bookkeeping.
VOID StopAxis(PDRAVO_DEVICE_EXTENSION card, LONG axis);
// Logical position and travel of the current move, in pulses.
LONG LogicalPosition(PDRAVO_DEVICE_EXTENSION card, LONG axis);
LONG CurrentTravel(PDRAVO_DEVICE_EXTENSION card, LONG axis);
// A speed scaled by SpeedScale and held to 1..8191.
LONG ScaleSpeed(LONG speed);
