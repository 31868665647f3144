// The card table shared by the cards of the driver: registration, self-test, card-number order
// and the axis table. Registration only so far: a registered card holds its place and the
// status block; the self-test and the axis table are still to come.
#include "driver/Cards.h"

#include "driver/DebugPrint.h"

// Registration and auto check run in PnP at passive level, one card at a time.
PDRAVO_DEVICE_EXTENSION CardTable[DRAVO_MAX_CARDS];
UCHAR CardCount;
UCHAR StartedCardCount;
LONG TotalAxisCount;
PUCHAR CardStatusBlockMemory;

BOOLEAN RegisterCard(PDRAVO_DEVICE_EXTENSION dx) {
  if (CardCount >= DRAVO_MAX_CARDS) return FALSE;
  CardTable[CardCount] = dx;
  ++CardCount;
  dx->cardIndex = CardCount;
  DebugPrint("Driver loaded %d timers", CardCount);
  dx->untested = 1;
  if (CardCount == 1 && CardStatusBlockMemory == NULL) {
    CardStatusBlockMemory =
        (PUCHAR)ExAllocatePoolWithTag(NonPagedPool, sizeof(CardStatusBlock), DRAVO_POOL_TAG);
    if (CardStatusBlockMemory == NULL) return FALSE;
  }
  if (dx->cardIndex == 1) TotalAxisCount = 0;
  dx->axisCount = 0;
  if (CardStatusBlockMemory != NULL) RtlZeroMemory(CardStatusBlockMemory, sizeof(CardStatusBlock));
  return TRUE;
}

VOID UnregisterCard(PDRAVO_DEVICE_EXTENSION dx) {
  if (dx->cardIndex == 0) return;
  if (CardCount == 1 && CardStatusBlockMemory != NULL) {
    ExFreePool(CardStatusBlockMemory);
    CardStatusBlockMemory = NULL;
  }
  // Keeps the table dense so that the cards left keep their places in order.
  for (LONG i = dx->cardIndex; i < CardCount; ++i) {
    CardTable[i - 1] = CardTable[i];
    CardTable[i - 1]->cardIndex = i;
  }
  --CardCount;
  CardTable[CardCount] = NULL;
  if (StartedCardCount > 0) --StartedCardCount;
  dx->cardIndex = 0;
  DebugPrint("Driver Unloaded %d timers", CardCount);
}

VOID CardAutoCheck(PDRAVO_DEVICE_EXTENSION dx) { ++StartedCardCount; }

VOID BuildAxisTable() {}
