// The card table shared by the cards of the driver: registration, the register self-test, the
// card-number order and the axis table.
#include "driver/Cards.h"

#include "driver/CardCommands.h"
#include "driver/DebugPrint.h"
#include "driver/MotionRecords.h"

FAST_MUTEX CardStateMutex;
PDRAVO_DEVICE_EXTENSION CardTable[DRAVO_MAX_CARDS];
UCHAR CardCount;
UCHAR StartedCardCount;
LONG TotalAxisCount;
LONG MultiCardCode;
ULONG SelfTestReadCount;
LONG SelfTestErrors;
DravoAxisEntry AxisTable[DRAVO_MAX_AXES];
PUCHAR CardStatusBlockMemory;

namespace {

// The place (0-based) of the card in the table, or -1.
LONG PlaceOf(PDRAVO_DEVICE_EXTENSION dx) {
  for (LONG i = 0; i < CardCount; ++i)
    if (CardTable[i] == dx) return i;
  return -1;
}

VOID SwapPlaces(LONG a, LONG b) {
  PDRAVO_DEVICE_EXTENSION t = CardTable[a];
  CardTable[a] = CardTable[b];
  CardTable[b] = t;
}

// Brings the card that reports `number` to `place` by one swap with the first later place that
// holds it; nothing when the place holds it already.
VOID BringNumberTo(LONG place, LONG number) {
  if (CardTable[place]->cardNumber == number) return;
  for (LONG i = place + 1; i < CardCount; ++i) {
    if (CardTable[i]->cardNumber == number) {
      SwapPlaces(place, i);
      return;
    }
  }
}

// One pass of the self-test on a channel: writes the pattern to R0 and reads it back; returns
// the wrong reads.
LONG TestPattern(PUCHAR block, LONG channel, ULONG pattern) {
  WriteRegisterAt(block, DRAVO_REG_R0, pattern);
  DebugPrint(pattern == 0xAAAAAAAA ? "Write R0 to channel %d with 0xaaaaaaaa"
                                   : "Write R0 to channel %d with 0x55555555",
             channel);
  LONG errors = 0;
  for (ULONG i = 1; i <= SelfTestReadCount; ++i) {
    ULONG value = ReadRegisterAt(block, DRAVO_REG_R0);
    if (value != pattern) {
      ++errors;
      DebugPrint("Read R0 from channel %d is 0x%x (Reading Num:%d)", channel, value, i);
    }
  }
  DebugPrint("Result Err Number:%d     OK number:%d", errors, (LONG)SelfTestReadCount - errors);
  return errors;
}

// The range code of a card number for the number of registered cards, or the code kept.
VOID CheckCardNumberRange(LONG number) {
  if (CardCount == 2 && (number < 1 || number > 2)) MultiCardCode = 2;
  if (CardCount == 3 && (number < 1 || number > 3)) MultiCardCode = 1;
  if (CardCount != 3 && (number < 1 || number > 4)) MultiCardCode = 4;
}

// Orders the table by card number once every registered card has started.
VOID OrderCardTable() {
  for (LONG i = 0; i < CardCount; ++i)
    for (LONG j = i + 1; j < CardCount; ++j)
      if (CardTable[i]->cardNumber == CardTable[j]->cardNumber) MultiCardCode = 3;
  switch (CardCount) {
    case 2:
      if (CardTable[0]->cardNumber != 1) SwapPlaces(0, 1);
      break;
    case 3:
      if (CardTable[0]->cardNumber != 1) {
        if (CardTable[1]->cardNumber == 1) SwapPlaces(0, 1);
        else if (CardTable[2]->cardNumber == 1) SwapPlaces(0, 2);
      }
      if (CardTable[1]->cardNumber != 2) SwapPlaces(1, 2);
      break;
    case 4:
      BringNumberTo(0, 1);
      BringNumberTo(1, 2);
      BringNumberTo(2, 3);
      break;
    default:
      break;
  }
}

}  // namespace

VOID InitializeCards() {
  ExInitializeFastMutex(&CardStateMutex);
  RtlZeroMemory(CardTable, sizeof(CardTable));
  RtlZeroMemory(AxisTable, sizeof(AxisTable));
  CardCount = 0;
  StartedCardCount = 0;
  TotalAxisCount = 0;
  MultiCardCode = 0;
  SelfTestReadCount = DRAVO_SELF_TEST_READS;
  SelfTestErrors = 0;
  CardStatusBlockMemory = NULL;
  ResetMotionValues();
}

BOOLEAN RegisterCard(PDRAVO_DEVICE_EXTENSION dx) {
  ExAcquireFastMutex(&CardStateMutex);
  BOOLEAN result = TRUE;
  if (PlaceOf(dx) >= 0) {
    // A card enters the table once: at add-device, or at the start after a stop.
  } else if (CardCount >= DRAVO_MAX_CARDS) {
    result = FALSE;
  } else if (CardCount == 0 && CardStatusBlockMemory == NULL &&
             (CardStatusBlockMemory = (PUCHAR)ExAllocatePoolWithTag(
                  NonPagedPool, sizeof(CardStatusBlock), DRAVO_POOL_TAG)) == NULL) {
    result = FALSE;  // nothing is entered without the block
  } else {
    CardTable[CardCount] = dx;
    ++CardCount;
    dx->cardIndex = CardCount;
    DebugPrint("Driver loaded %d timers", CardCount);
    dx->untested = 1;
    dx->autoChecked = 0;
    if (dx->cardIndex == 1) TotalAxisCount = 0;
    dx->axisCount = 0;
    MultiCardCode = 0;
    ResetCardState(dx);
    RtlZeroMemory(CardStatusBlockMemory, sizeof(CardStatusBlock));
  }
  ExReleaseFastMutex(&CardStateMutex);
  return result;
}

VOID UnregisterCard(PDRAVO_DEVICE_EXTENSION dx) {
  ExAcquireFastMutex(&CardStateMutex);
  LONG place = PlaceOf(dx);
  if (place >= 0) {
    if (CardCount == 1 && CardStatusBlockMemory != NULL) {
      ExFreePool(CardStatusBlockMemory);
      CardStatusBlockMemory = NULL;
    }
    // The cards left keep their order; the later registered move up one in registration order.
    for (LONG i = place; i + 1 < CardCount; ++i) CardTable[i] = CardTable[i + 1];
    --CardCount;
    CardTable[CardCount] = NULL;
    for (LONG i = 0; i < CardCount; ++i)
      if (CardTable[i]->cardIndex > dx->cardIndex) --CardTable[i]->cardIndex;
    if (dx->autoChecked) {
      --StartedCardCount;
      TotalAxisCount -= dx->axisCount;
    }
    dx->autoChecked = 0;
    dx->axisCount = 0;
    dx->cardIndex = 0;
    DropBatchRecordsOf(dx);
    BuildAxisTableLocked();
    DebugPrint("Driver Unloaded %d timers", CardCount);
  }
  ExReleaseFastMutex(&CardStateMutex);
}

VOID ResetCardState(PDRAVO_DEVICE_EXTENSION dx) {
  SelfTestReadCount = DRAVO_SELF_TEST_READS;
  ResetMotionValues();
  dx->outputShadow = 0x00FFFFFF;
  RtlZeroMemory(dx->axes, sizeof(dx->axes));
  for (LONG i = 0; i < DRAVO_AXES_PER_CARD; ++i) dx->axes[i].direction = 1;
}

LONG SelfTestChannels(PUCHAR base, ULONG length) {
  for (LONG channel = 1; channel <= DRAVO_AXES_PER_CARD; ++channel) {
    ULONG offset = (ULONG)(channel - 1) * DRAVO_AXIS_BLOCK;
    // A channel whose block lies beyond the mapped registers is not there.
    if (offset + DRAVO_AXIS_BLOCK > length) return channel - 1;
    PUCHAR block = base + offset;
    WriteRegisterAt(block, DRAVO_REG_CONTROL, DRAVO_CONTROL_IDLE);
    WriteRegisterAt(block, DRAVO_REG_R0, 0);
    WriteRegisterAt(block, DRAVO_REG_SPEED1, 0);
    WriteRegisterAt(block, DRAVO_REG_SPEED2, 0);
    if (ReadRegisterAt(block, DRAVO_REG_STATUS) & DRAVO_STATUS_MOVING)
      WriteRegisterAt(block, DRAVO_REG_MOVING_ONLY, 0);
    WriteRegisterAt(block, DRAVO_REG_28, 0);

    LONG first = TestPattern(block, channel, 0xAAAAAAAA);
    LONG second = TestPattern(block, channel, 0x55555555);
    SelfTestErrors = first + second;
    if (first > DRAVO_SELF_TEST_MAX_ERRORS || second > DRAVO_SELF_TEST_MAX_ERRORS)
      return channel - 1;
    WriteRegisterAt(block, DRAVO_REG_R0, 0);
  }
  return DRAVO_AXES_PER_CARD;
}

VOID CardAutoCheck(PDRAVO_DEVICE_EXTENSION dx) {
  ExAcquireFastMutex(&CardStateMutex);
  if (PlaceOf(dx) < 0 || dx->autoChecked) {
    // Not in the table (it was full), or checked already: nothing to count.
    ExReleaseFastMutex(&CardStateMutex);
    return;
  }
  ++StartedCardCount;
  dx->autoChecked = 1;
  LONG good = SelfTestChannels(dx->CardRegBaseAddr, dx->registerLength);
  DebugPrint("************** Auto check ***************");
  DebugPrint("Card %d has %d Axis!", dx->cardIndex, good);
  DebugPrint("Address is %x", (ULONG)(ULONG_PTR)dx->CardRegBaseAddr);

  if (dx->untested && good == 0) dx->untested = 0;
  if (good > 0) {
    dx->outputShadow = 0xFFFFFFFF;
    if (DRAVO_REG_OUTPUTS + 4 <= dx->registerLength) WriteOutputRegister(dx, dx->outputShadow);
    TotalAxisCount += good;
    dx->axisCount = good;
    DebugPrint("Card No:%d   AxeNum:%d  MaxAxisNum:%d", dx->cardIndex, good, TotalAxisCount);
    for (LONG axis = 1; axis <= good; ++axis) WriteAxisControl(dx, axis, DRAVO_CONTROL_IDLE);
  }

  // A card whose registers end before the card-number register reports none (0).
  dx->cardNumber = DRAVO_REG_CARD_NUMBER + 4 <= dx->registerLength
                       ? (LONG)ReadCardRegister(dx, DRAVO_REG_CARD_NUMBER)
                       : 0;
  DebugPrint("Cardno %d", dx->cardNumber);
  CheckCardNumberRange(dx->cardNumber);
  if (StartedCardCount == CardCount && CardCount >= 2) OrderCardTable();
  ExReleaseFastMutex(&CardStateMutex);
}

PDRAVO_DEVICE_EXTENSION FindAxisCard(LONG axis, PLONG axisInCard) {
  LONG before = 0;
  for (LONG i = 0; i < CardCount; ++i) {
    LONG count = CardTable[i]->axisCount;
    if (axis > before && axis <= before + count) {
      *axisInCard = axis - before;
      return CardTable[i];
    }
    before += count;
  }
  *axisInCard = 1;
  return CardCount > 0 ? CardTable[0] : NULL;
}

VOID BuildAxisTableLocked() {
  RtlZeroMemory(AxisTable, sizeof(AxisTable));
  for (LONG axis = 1; axis <= TotalAxisCount && axis <= DRAVO_MAX_AXES; ++axis) {
    AxisTable[axis - 1].card = FindAxisCard(axis, &AxisTable[axis - 1].axisInCard);
  }
}

VOID BuildAxisTable() {
  ExAcquireFastMutex(&CardStateMutex);
  BuildAxisTableLocked();
  ExReleaseFastMutex(&CardStateMutex);
}

VOID CopyCardStatusBlock(PVOID buffer) {
  ExAcquireFastMutex(&CardStateMutex);
  if (CardStatusBlockMemory != NULL)
    RtlCopyMemory(buffer, CardStatusBlockMemory, sizeof(CardStatusBlock));
  else
    RtlZeroMemory(buffer, sizeof(CardStatusBlock));
  ExReleaseFastMutex(&CardStateMutex);
}
