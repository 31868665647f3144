// The card table shared by up to four cards: registration at add-device, the register self-test
// and card-number ordering at start, and the table that numbers the axes across all cards.
#pragma once

#include "driver/DeviceExtension.h"

extern PDRAVO_DEVICE_EXTENSION CardTable[DRAVO_MAX_CARDS];
extern UCHAR CardCount;         // registered cards, 0..4
extern UCHAR StartedCardCount;  // cards whose start has run the auto check
extern LONG TotalAxisCount;     // good axes of all started cards
extern PUCHAR CardStatusBlockMemory;  // 40 bytes while a card is registered, else null

// Enters the card in the table; false when the status block cannot be allocated.
BOOLEAN RegisterCard(PDRAVO_DEVICE_EXTENSION dx);
// Takes the card out of the count (at stop).
VOID UnregisterCard(PDRAVO_DEVICE_EXTENSION dx);
// Self-test of the card's channels, card number and table order (at start).
VOID CardAutoCheck(PDRAVO_DEVICE_EXTENSION dx);
// Numbers the axes of the started cards from 1.
VOID BuildAxisTable();
