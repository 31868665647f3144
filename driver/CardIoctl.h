// The device-control codes of the card driver and the records they carry: the wire format
// between the driver and the card library that opens its device interface. All codes are device
// type 0x22, buffered, any access; the function number sits in bits 2-13.
#pragma once

#include <stdint.h>

// The device interface class the driver registers for every card.
// {B86CD22A-DF71-4E3E-93BA-C56228A4A1DC}
#define CARD_INTERFACE_GUID_INIT \
  {0xB86CD22A, 0xDF71, 0x4E3E, {0x93, 0xBA, 0xC5, 0x62, 0x28, 0xA4, 0xA1, 0xDC}}

constexpr uint32_t CardControlCode(uint32_t function) {
  return (0x22u << 16) | (0u << 14) | (function << 2) | 0u;
}

// Served at once in the caller's thread.
constexpr uint32_t IOCTL_CARD_GET_STATUS = 0x222028;  // out: CardStatusBlock
constexpr uint32_t IOCTL_CARD_MOVE = 0x222040;        // in: MotionRecord; out: 32-bit 1
constexpr uint32_t IOCTL_CARD_COMMAND = 0x2223FC;     // in and out: CardCommand
// Passed one at a time through the device queue.
constexpr uint32_t IOCTL_RUN_COMMANDS = 0x222284;
constexpr uint32_t IOCTL_STORE_CMDS_FOR_READ = 0x222288;
constexpr uint32_t IOCTL_STORE_CMDS_FOR_READ_START = 0x22228C;
constexpr uint32_t IOCTL_STORE_CMDS_FOR_WRITE = 0x222290;
constexpr uint32_t IOCTL_GET_TRANSFER_RESULT = 0x222294;

static_assert(IOCTL_CARD_GET_STATUS == CardControlCode(0x80A));
static_assert(IOCTL_CARD_MOVE == CardControlCode(0x810));
static_assert(IOCTL_CARD_COMMAND == CardControlCode(0x8FF));
static_assert(IOCTL_RUN_COMMANDS == CardControlCode(0x8A1));
static_assert(IOCTL_GET_TRANSFER_RESULT == CardControlCode(0x8A5));

// The card status block, 40 bytes.
struct CardStatusBlock {
  uint8_t bytes[40];
};
static_assert(sizeof(CardStatusBlock) == 40);

// One card command (little-endian, 48 bytes); returned updated.
struct CardCommand {
  uint32_t command;  // 0..30
  uint32_t done;     // set to 1 by commands 2, 3, 5 and 7
  int32_t a;         // first argument; the result of reading commands
  int32_t b;
  int32_t c;
  uint8_t unused[28];
};
static_assert(sizeof(CardCommand) == 48);

// One axis move (little-endian, 104 bytes).
struct MotionRecord {
  int32_t axis;         // 0x00 global axis, 1-based; replaced by the axis within its card
  int32_t mode;         // 0x04 1, 2 (one speed) or 3 (two speeds)
  uint8_t subMode;      // 0x08 mode 2: 1 writes speed 1, 2 speed 2
  uint8_t unused09[11];
  int32_t target;       // 0x14 target pulses
  int32_t speed1;       // 0x18
  int32_t speed2;       // 0x1C
  int32_t speed3;       // 0x20 third speed value
  int32_t value24;      // 0x24
  int32_t value28;      // 0x28
  int32_t unused2C;
  int32_t value30;      // 0x30
  int32_t value34;      // 0x34
  int32_t value38;      // 0x38
  int32_t unused3C[4];
  int32_t control;      // 0x4C control word; bit 0x800 negative direction
  int32_t unused50;
  uint8_t executeNow;   // 0x54
  uint8_t unused55[11];
  int32_t kept;         // 0x60 kept per axis
  int32_t maxValue;     // 0x64 folded into the kept maximum
};
static_assert(sizeof(MotionRecord) == 104);
static_assert(__builtin_offsetof(MotionRecord, target) == 0x14);
static_assert(__builtin_offsetof(MotionRecord, control) == 0x4C);
static_assert(__builtin_offsetof(MotionRecord, executeNow) == 0x54);
static_assert(__builtin_offsetof(MotionRecord, maxValue) == 0x64);
