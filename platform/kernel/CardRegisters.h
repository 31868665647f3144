// The register model of a motion card for the bench's PCI bus: what the card driver relies on.
// Four axes, each a 64-byte block at (axis - 1) * 64: R0 (0x00) reads back what was written,
// unless a read fault has been planned for the axis; speed 1 (0x04) and speed 2 (0x08); the
// control register (0x38), whose start bit (0x10) set from clear starts a move while R0 is not
// 0; the status register (0x3C), read-only, bit 7 set while a move runs. A running move counts
// R0 down by its speed (the larger of speed 1 and speed 2, at least 1) at each step of the
// card's clock, which a test advances with Step; it ends when R0 reaches 0 or the start bit is
// cleared. Card-wide: the digital outputs at 0x104 and the card number at 0x1F4 (read-only).
// Every other register keeps the bytes written. Any thread may use the card.
#pragma once

#include <mutex>
#include <vector>

#include "platform/kernel/Bench.h"

namespace kernel::bench {

class CardRegisters : public RegisterSpace {
 public:
  static constexpr int kAxes = 4;
  static constexpr ULONG kAxisBlock = 0x40;
  static constexpr ULONG kR0 = 0x00;
  static constexpr ULONG kSpeed1 = 0x04;
  static constexpr ULONG kSpeed2 = 0x08;
  static constexpr ULONG kControl = 0x38;
  static constexpr ULONG kStatus = 0x3C;
  static constexpr ULONG kStartBit = 0x10;
  static constexpr ULONG kMovingBit = 0x80;
  static constexpr ULONG kOutputs = 0x104;
  static constexpr ULONG kCardNumber = 0x1F4;

  // One 32-bit register write as the driver made it (byte writes are logged as the register
  // they changed, with its new value).
  struct Write {
    ULONG offset;
    ULONG value;
    bool operator==(const Write&) const = default;
  };

  explicit CardRegisters(ULONG cardNumber = 1, ULONG length = 0x200);

  void SetCardNumber(ULONG number);
  // Each time R0 of the axis (1..4) is written with `pattern`, the next `count` reads of it
  // return a wrong value (its bits inverted). One plan per pattern; a count of 0 ends it.
  void FailReads(int axis, ULONG pattern, int count);
  // Advances the card's clock: every running move counts down `steps` times.
  void Step(int steps = 1);
  // Makes the axis run (or stand) as if a move had started (or ended), leaving R0 as it is.
  void SetMoving(int axis, bool moving);
  bool Moving(int axis) const;
  // A register of an axis (1..4) or of the card, as it stands; no fault applies.
  ULONG AxisRegister(int axis, ULONG offset) const;
  ULONG CardRegister(ULONG offset) const;
  // Axes (1..4) in the order their start bit was set (a start with R0 at 0 runs no move).
  std::vector<int> Starts() const;
  // Every 32-bit register write the driver made, oldest first; and clearing that log.
  std::vector<Write> Writes() const;
  void ClearLog();

  UCHAR Read8(ULONG offset) override;
  void Write8(ULONG offset, UCHAR value) override;
  ULONG Read32(ULONG offset) override;
  void Write32(ULONG offset, ULONG value) override;

 private:
  struct Axis {
    bool moving = false;
    std::vector<std::pair<ULONG, int>> faultPlans;  // pattern, wrong reads after writing it
    int faultsLeft = 0;
  };
  // The axis (0-based) whose block holds the offset, or -1.
  static int AxisOf(ULONG offset);
  // Stores a register the driver wrote, with its effects; called with mutex_ held.
  void StoreLocked(ULONG offset, ULONG value);

  mutable std::mutex mutex_;  // protects the fields below and orders register side effects
  Axis axes_[kAxes];
  std::vector<int> starts_;
  std::vector<Write> writes_;
};

}  // namespace kernel::bench
