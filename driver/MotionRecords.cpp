// Motion records and batch start. A record of mode 2 or 3 joins the batch; a record with the
// execute-now byte (or one arriving while six wait) starts the whole batch in arrival order, each
// axis with the mode of the record that set it off. Each start folds the move it replaces into
// the axis's position base, so that the logical position survives changes of direction.
#include "driver/MotionRecords.h"

#include "driver/CardCommands.h"
#include "driver/Cards.h"

DravoBatchEntry MotionBatch[DRAVO_BATCH_SIZE];
LONG MotionBatchCount;
UCHAR MotionBatchFlags[DRAVO_BATCH_SIZE];
LONG SpeedScale;
LONG StallTime;
LONG KeptMaximum;
LONG SpareCommandValue;

namespace {

#define DRAVO_MODE_CONTROL 1
#define DRAVO_MODE_ONE_SPEED 2
#define DRAVO_MODE_TWO_SPEEDS 3
#define DRAVO_SUBMODE_SPEED1 1
#define DRAVO_SUBMODE_SPEED2 2
#define DRAVO_CONTROL_BIT_20 0x20

// 32-bit arithmetic that wraps as the card's counters do.
LONG Wrap(LONGLONG value) { return (LONG)(ULONG)(ULONGLONG)value; }

// Step 1 of a start: the new target and direction, with the move it replaces folded into the
// position base. Returns whether the direction changed.
BOOLEAN LoadTarget(PDRAVO_DEVICE_EXTENSION card, LONG axis, const MotionRecord& record) {
  DravoAxisState* state = &card->axes[axis - 1];
  CHAR direction = (record.control & DRAVO_CONTROL_NEGATIVE) ? -1 : 1;
  BOOLEAN changed = direction != state->direction;
  LONG r0 = (LONG)ReadAxisRegister(card, axis, DRAVO_REG_R0);
  state->loadedTarget = record.target;
  state->positionBase = Wrap((LONGLONG)state->positionBase +
                             ((LONGLONG)state->reference - r0) * state->direction);
  state->started = 1;
  state->direction = direction;
  state->reference = state->loadedTarget;
  return changed;
}

// Starts one queued record; `anyChanged` tells whether a record of this batch so far changed
// its axis's direction.
VOID StartRecord(DravoBatchEntry* entry, LONG mode, BOOLEAN* anyChanged, UCHAR* flag) {
  PDRAVO_DEVICE_EXTENSION card = entry->card;
  MotionRecord& record = entry->record;
  LONG axis = record.axis;
  DravoAxisState* state = &card->axes[axis - 1];

  BOOLEAN changed = LoadTarget(card, axis, record);
  *flag = changed ? 1 : 0;
  if (changed) *anyChanged = TRUE;

  ULONG control = ReadAxisRegister(card, axis, DRAVO_REG_CONTROL);
  WriteAxisControl(card, axis, (control & ~DRAVO_CONTROL_START) | DRAVO_CONTROL_HOLD);
  WriteAxisRegister(card, axis, DRAVO_REG_R0, (ULONG)record.target);
  if (mode == DRAVO_MODE_TWO_SPEEDS) {
    WriteAxisRegister(card, axis, DRAVO_REG_1C, (ULONG)record.value30);
    record.speed1 = ScaleSpeed(record.speed1);
    record.speed2 = ScaleSpeed(record.speed2);
    record.speed3 = ScaleSpeed(record.speed3);
    WriteAxisRegister(card, axis, DRAVO_REG_SPEED1, (ULONG)record.speed1);
    WriteAxisRegister(card, axis, DRAVO_REG_SPEED2, (ULONG)record.speed2);
    WriteAxisRegister(card, axis, DRAVO_REG_10, (ULONG)record.value24);
    WriteAxisRegister(card, axis, DRAVO_REG_14, (ULONG)record.value28);
    WriteAxisRegister(card, axis, DRAVO_REG_20, (ULONG)record.value34);
    WriteAxisRegister(card, axis, DRAVO_REG_24, (ULONG)record.value38);
  } else {
    WriteAxisRegister(card, axis, DRAVO_REG_1C, (ULONG)record.value30);
    WriteAxisRegister(card, axis, DRAVO_REG_20, (ULONG)record.value34);
    WriteAxisRegister(card, axis, DRAVO_REG_24, (ULONG)record.value38);
    if (record.subMode == DRAVO_SUBMODE_SPEED1)
      WriteAxisRegister(card, axis, DRAVO_REG_SPEED1, (ULONG)ScaleSpeed(record.speed1));
    else if (record.subMode == DRAVO_SUBMODE_SPEED2)
      WriteAxisRegister(card, axis, DRAVO_REG_SPEED2, (ULONG)ScaleSpeed(record.speed2));
  }
  state->savedSpeed1 = record.speed1;
  state->savedSpeed2 = record.speed2;
  state->savedSpeed3 = record.speed3;
  state->savedControl = record.control;

  WriteAxisControl(card, axis, (ULONG)record.control & ~DRAVO_CONTROL_START);
  if (*anyChanged && StallTime > 0) KeStallExecutionProcessor((ULONG)StallTime);
  WriteAxisControl(card, axis, (ULONG)record.control | DRAVO_CONTROL_START);
  state->kept = record.kept;
  state->inBatch = 0;
}

// Starts every queued record in order and empties the batch.
VOID StartBatch(const MotionRecord& trigger) {
  BOOLEAN anyChanged = FALSE;
  for (LONG i = 0; i < MotionBatchCount; ++i)
    StartRecord(&MotionBatch[i], trigger.mode, &anyChanged, &MotionBatchFlags[i]);
  MotionBatchCount = 0;
  if (trigger.maxValue > KeptMaximum) KeptMaximum = trigger.maxValue;
}

}  // namespace

LONG ScaleSpeed(LONG speed) {
  LONGLONG scaled = (LONGLONG)speed * SpeedScale / DRAVO_SPEED_SCALE_FULL;
  if (scaled < 1) return 1;
  if (scaled > DRAVO_SPEED_SCALE_FULL) return DRAVO_SPEED_SCALE_FULL;
  return (LONG)scaled;
}

VOID ResetMotionValues() {
  MotionBatchCount = 0;
  RtlZeroMemory(MotionBatch, sizeof(MotionBatch));
  for (LONG i = 0; i < DRAVO_BATCH_SIZE; ++i) MotionBatchFlags[i] = 1;
  KeptMaximum = 0;
  StallTime = 0;
  SpareCommandValue = 0;
  SpeedScale = DRAVO_SPEED_SCALE_FULL;
}

VOID DropBatchRecordsOf(PDRAVO_DEVICE_EXTENSION card) {
  LONG kept = 0;
  for (LONG i = 0; i < MotionBatchCount; ++i)
    if (MotionBatch[i].card != card) MotionBatch[kept++] = MotionBatch[i];
  MotionBatchCount = kept;
}

VOID StopAxis(PDRAVO_DEVICE_EXTENSION card, LONG axis) {
  ULONG control = ReadAxisRegister(card, axis, DRAVO_REG_CONTROL);
  WriteAxisControl(card, axis, (control & ~DRAVO_CONTROL_START) | DRAVO_CONTROL_HOLD);
  WriteAxisRegister(card, axis, DRAVO_REG_R0, 0);
  DravoAxisState* state = &card->axes[axis - 1];
  state->positionBase = 0;
  state->loadedTarget = 0;
  state->reference = 0;
  state->inBatch = 0;
}

LONG CurrentTravel(PDRAVO_DEVICE_EXTENSION card, LONG axis) {
  DravoAxisState* state = &card->axes[axis - 1];
  LONG r0 = (LONG)ReadAxisRegister(card, axis, DRAVO_REG_R0);
  return Wrap(((LONGLONG)state->loadedTarget - r0) * state->direction);
}

LONG LogicalPosition(PDRAVO_DEVICE_EXTENSION card, LONG axis) {
  return Wrap((LONGLONG)CurrentTravel(card, axis) + card->axes[axis - 1].positionBase);
}

NTSTATUS CardMoveIoctl(PDRAVO_DEVICE_EXTENSION dx, MotionRecord* record) {
  ExAcquireFastMutex(&CardStateMutex);
  LONG axis = record->axis;
  if (axis > TotalAxisCount) axis = 1;
  LONG axisInCard;
  PDRAVO_DEVICE_EXTENSION card = FindAxisCard(axis, &axisInCard);
  BOOLEAN moves = record->mode == DRAVO_MODE_ONE_SPEED || record->mode == DRAVO_MODE_TWO_SPEEDS;
  // The first card, reached by an axis beyond every card's range, may have no tested axis: a
  // move has nowhere to go then.
  if (moves && (card == NULL || !card->autoChecked || axisInCard > card->axisCount)) {
    ExReleaseFastMutex(&CardStateMutex);
    return STATUS_INVALID_PARAMETER;
  }
  record->axis = axisInCard;

  if (record->mode == DRAVO_MODE_CONTROL) {
    switch (record->control) {
      case 0x202608:
      case 0x202628:
      case 0x1F:
      case 0x3F:
        record->control &= ~DRAVO_CONTROL_BIT_20;
        break;
      default:
        break;
    }
  } else if (moves) {
    BOOLEAN executeNow = record->executeNow == 1;
    if (MotionBatchCount < DRAVO_BATCH_SIZE) {
      DravoAxisState* state = &card->axes[axisInCard - 1];
      state->lastRecord = *record;
      state->inBatch = 1;
      MotionBatch[MotionBatchCount].record = *record;
      MotionBatch[MotionBatchCount].card = card;
      ++MotionBatchCount;
      if (executeNow) StartBatch(*record);
    } else {
      StartBatch(*record);  // a full batch starts; the record that found it full is not kept
    }
  }
  ExReleaseFastMutex(&CardStateMutex);
  return STATUS_SUCCESS;
}
