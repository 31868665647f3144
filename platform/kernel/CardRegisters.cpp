// The motion card's register model: read-back of R0 with planned read faults, moves that count
// R0 down on the card's stepped clock, the moving bit, the outputs and the card number.
#include "platform/kernel/CardRegisters.h"

#include <algorithm>

namespace kernel::bench {

// Turns register accesses into card behaviour on top of the inherited byte storage. Writes of
// either width end in StoreLocked, which logs them, arms planned read faults and starts or ends
// moves. Step then runs moves down by changing R0 and the moving flag together, and a status read
// is built from that flag, not from stored bytes. The public methods take mutex_ themselves, and
// it is not recursive, so code that already holds it must use StoreLocked, Peek32 or Poke32
// instead.
CardRegisters::CardRegisters(ULONG cardNumber, ULONG length) : RegisterSpace(length) {
  if (kCardNumber + 4 <= length) Poke32(kCardNumber, cardNumber);
}

int CardRegisters::AxisOf(ULONG offset) {
  ULONG axis = offset / kAxisBlock;
  // Offsets from 0x100 up belong to no axis: 0x104 / 0x40 is 4, giving -1, while 0x7C gives 1, the
  // second axis.
  return axis < static_cast<ULONG>(kAxes) ? static_cast<int>(axis) : -1;
}

void CardRegisters::SetCardNumber(ULONG number) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (kCardNumber + 4 <= Length()) Poke32(kCardNumber, number);
}

void CardRegisters::FailReads(int axis, ULONG pattern, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The axis is 1-based and not range-checked here, so the caller must pass 1 to 4.
  Axis& a = axes_[axis - 1];
  std::erase_if(a.faultPlans, [&](const auto& plan) { return plan.first == pattern; });
  if (count > 0) a.faultPlans.emplace_back(pattern, count);
  // Drops wrong reads still due from an earlier write; a new plan takes effect at the next write
  // of R0.
  a.faultsLeft = 0;
}

void CardRegisters::Step(int steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < kAxes; ++i) {
    Axis& a = axes_[i];
    if (!a.moving) continue;
    ULONG block = static_cast<ULONG>(i) * kAxisBlock;
    ULONG speed = std::max({Peek32(block + kSpeed1), Peek32(block + kSpeed2), 1u});
    for (int s = 0; s < steps && a.moving; ++s) {
      ULONG r0 = Peek32(block + kR0);
      // Comparing first keeps the unsigned subtraction from wrapping: with speeds 2 and 5, an R0
      // of 12 goes 7, 2, 0 and the move ends on the third step.
      r0 = r0 > speed ? r0 - speed : 0;
      Poke32(block + kR0, r0);
      if (r0 == 0) a.moving = false;
    }
  }
}

void CardRegisters::SetMoving(int axis, bool moving) {
  std::lock_guard<std::mutex> lock(mutex_);
  axes_[axis - 1].moving = moving;
}

bool CardRegisters::Moving(int axis) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return axes_[axis - 1].moving;
}

ULONG CardRegisters::AxisRegister(int axis, ULONG offset) const {
  return CardRegister(static_cast<ULONG>(axis - 1) * kAxisBlock + offset);
}

ULONG CardRegisters::CardRegister(ULONG offset) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int axis = AxisOf(offset);
  if (axis >= 0 && offset % kAxisBlock == kStatus) return axes_[axis].moving ? kMovingBit : 0;
  return Peek32(offset);
}

std::vector<int> CardRegisters::Starts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return starts_;
}

std::vector<CardRegisters::Write> CardRegisters::Writes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

void CardRegisters::ClearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  starts_.clear();
  writes_.clear();
}

ULONG CardRegisters::Read32(ULONG offset) {
  std::lock_guard<std::mutex> lock(mutex_);
  int axis = AxisOf(offset);
  if (axis >= 0 && offset % kAxisBlock == kStatus) return axes_[axis].moving ? kMovingBit : 0;
  ULONG value = Peek32(offset);
  if (axis >= 0 && offset % kAxisBlock == kR0 && axes_[axis].faultsLeft > 0) {
    --axes_[axis].faultsLeft;
    return ~value;
  }
  return value;
}

UCHAR CardRegisters::Read8(ULONG offset) {
  ULONG aligned = offset & ~3u;
  if (aligned + 4 > Length()) return Peek8(offset);
  // CardRegister takes mutex_, so this method must not hold it here.
  ULONG value = CardRegister(aligned);
  return static_cast<UCHAR>(value >> (8 * (offset - aligned)));
}

void CardRegisters::Write32(ULONG offset, ULONG value) {
  std::lock_guard<std::mutex> lock(mutex_);
  StoreLocked(offset, value);
}

void CardRegisters::Write8(ULONG offset, UCHAR value) {
  std::lock_guard<std::mutex> lock(mutex_);
  ULONG aligned = offset & ~3u;
  if (aligned + 4 > Length()) {
    Poke8(offset, value);
    return;
  }
  ULONG shift = 8 * (offset - aligned);
  // Merges the byte into its word so that the register's effects see a full value: a write at 0x39
  // has shift 8 and replaces bits 8 to 15.
  ULONG word = (Peek32(aligned) & ~(0xFFu << shift)) | static_cast<ULONG>(value) << shift;
  StoreLocked(aligned, word);
}

void CardRegisters::StoreLocked(ULONG offset, ULONG value) {
  // Logged before any filtering, so writes to read-only registers show up in Writes too.
  writes_.push_back({offset, value});
  if (offset == kCardNumber) return;  // the card's own number
  int axis = AxisOf(offset);
  if (axis < 0 || offset % 4 != 0) {
    Poke32(offset, value);
    return;
  }
  Axis& a = axes_[axis];
  ULONG block = static_cast<ULONG>(axis) * kAxisBlock;
  switch (offset - block) {
    case kStatus:
      return;  // read-only
    case kR0:
      Poke32(offset, value);
      a.faultsLeft = 0;
      for (const auto& [pattern, count] : a.faultPlans)
        if (value == pattern) a.faultsLeft = count;
      return;
    case kControl: {
      // The old value must be read before the store, because a start is the change of the bit from
      // clear to set; writing it again while set leaves the move as it is.
      ULONG old = Peek32(offset);
      Poke32(offset, value);
      if (!(value & kStartBit)) {
        a.moving = false;
      } else if (!(old & kStartBit)) {
        a.moving = Peek32(block + kR0) != 0;
        starts_.push_back(axis + 1);
      }
      return;
    }
    default:
      Poke32(offset, value);
      return;
  }
}

}  // namespace kernel::bench
