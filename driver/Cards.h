// The card table shared by up to four cards: registration at add-device, the register self-test
// and card-number ordering at start, and the table that numbers the axes across all cards.
//
// CardStateMutex protects the globals below, the card fields of every registered card's
// extension (card index, number, axis count, output shadow, per-axis motion state) and the
// motion batch of MotionRecords.h. PnP (registration, auto check, stop) and the callers' card
// commands and motion records all take it; a card leaves the table under it before its
// registers are unmapped, so a caller never reaches a card that is going away.
#pragma once

#include "driver/DeviceExtension.h"

#define DRAVO_MAX_AXES (DRAVO_MAX_CARDS * DRAVO_AXES_PER_CARD)
#define DRAVO_SELF_TEST_READS 10         // reads per pattern after a reset
#define DRAVO_SELF_TEST_MAX_READS 100000
#define DRAVO_SELF_TEST_MAX_ERRORS 5     // wrong reads a pattern may show and still pass

// Register offsets of the card: per axis within its 64-byte block, and card-wide.
#define DRAVO_AXIS_BLOCK 0x40
#define DRAVO_REG_R0 0x00
#define DRAVO_REG_SPEED1 0x04
#define DRAVO_REG_SPEED2 0x08
#define DRAVO_REG_MOVING_ONLY 0x0C  // written only while the axis moves
#define DRAVO_REG_10 0x10
#define DRAVO_REG_14 0x14
#define DRAVO_REG_1C 0x1C
#define DRAVO_REG_20 0x20
#define DRAVO_REG_24 0x24
#define DRAVO_REG_28 0x28
#define DRAVO_REG_CONTROL 0x38
#define DRAVO_REG_STATUS 0x3C
#define DRAVO_REG_OUTPUTS 0x104
#define DRAVO_REG_CARD_NUMBER 0x1F4

#define DRAVO_CONTROL_START 0x10
#define DRAVO_CONTROL_HOLD 0x08
#define DRAVO_CONTROL_IDLE 0x202608  // after the self-test and a reset
#define DRAVO_STATUS_MOVING 0x80

// One global axis: its axis within the card (1..4) and the card.
struct DravoAxisEntry {
  LONG axisInCard;
  PDRAVO_DEVICE_EXTENSION card;
};

extern FAST_MUTEX CardStateMutex;
extern PDRAVO_DEVICE_EXTENSION CardTable[DRAVO_MAX_CARDS];  // dense: CardCount entries
extern UCHAR CardCount;         // registered cards, 0..4
extern UCHAR StartedCardCount;  // registered cards whose start has run the auto check
extern LONG TotalAxisCount;     // good axes of all started cards
// 0 when the card numbers are consistent; 1, 2 or 4 when a number lies outside the range the
// card count allows; 3 when two cards report the same number.
extern LONG MultiCardCode;
extern ULONG SelfTestReadCount;  // reads per pattern in the self-test
extern LONG SelfTestErrors;      // errors of the last channel tested
extern DravoAxisEntry AxisTable[DRAVO_MAX_AXES];  // global axis n at index n - 1
extern PUCHAR CardStatusBlockMemory;  // 40 bytes while a card is registered, else null

// Empties the table and its counts; once at driver entry, before any device exists.
VOID InitializeCards();
// Enters the card in the table (nothing when it is in already); false when the table is full or
// the status block cannot be allocated.
BOOLEAN RegisterCard(PDRAVO_DEVICE_EXTENSION dx);
// Takes the card out of the table, its axes out of the axis table and its records out of the
// batch (at stop, before its registers are unmapped); nothing when it is not registered.
VOID UnregisterCard(PDRAVO_DEVICE_EXTENSION dx);
// Self-test of the card's channels, card number and table order (at start, registers mapped).
VOID CardAutoCheck(PDRAVO_DEVICE_EXTENSION dx);
// Numbers the axes of the started cards from 1.
VOID BuildAxisTable();
// Copies the status block (40 zero bytes when there is none).
VOID CopyCardStatusBlock(PVOID buffer);

// With CardStateMutex held:
// Clears the card's motion state and the shared motion values.
VOID ResetCardState(PDRAVO_DEVICE_EXTENSION dx);
// Tests the channels of a card's registers (length bytes mapped at base); returns the good
// axes: the channels before the first that fails.
LONG SelfTestChannels(PUCHAR base, ULONG length);
// The card whose axes hold the global axis and the axis within it; an axis in no card's range
// gives the first card and axis 1; null when no card is registered.
PDRAVO_DEVICE_EXTENSION FindAxisCard(LONG axis, PLONG axisInCard);
VOID BuildAxisTableLocked();
