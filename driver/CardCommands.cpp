// Card commands on the card's registers, and the register primitives. A command names a global
// axis (mapped through the axis table), a card (its place in the card table), a register offset,
// an output bit or an I/O port; each is checked before anything is touched. Port access is kept
// to the I/O range of the card whose handle the request came through.
#include "driver/CardCommands.h"

#include "driver/Cards.h"
#include "driver/DebugPrint.h"
#include "driver/MotionRecords.h"

namespace {

// The numbers are what a caller puts in the record's command field, so changing one changes what
// an existing request does. The gaps fall to the default case of PerformCommand.
enum CardCommandCode {
  CMD_IDENTIFY = 0,
  CMD_CARD_COUNT = 2,
  CMD_MULTI_CARD_CODE = 3,
  CMD_CARD_AXES = 4,
  CMD_SELF_TEST = 5,
  CMD_OUTPUT_BIT = 6,
  CMD_RESET = 7,
  CMD_READ_AXIS_REGISTER = 8,
  CMD_WRITE_AXIS_REGISTER = 9,
  CMD_READ_CARD_REGISTER = 10,
  CMD_WRITE_CARD_REGISTER = 11,
  CMD_GET_KEPT_MAXIMUM = 12,
  CMD_SET_KEPT_MAXIMUM = 13,
  CMD_SET_STALL_TIME = 14,
  CMD_SPARE_VALUE = 15,
  CMD_SET_SPEED_SCALE = 16,
  CMD_READ_PORT = 18,
  CMD_WRITE_PORT = 19,
  CMD_FIRST_AXIS_REGISTER = 20,
  CMD_EXTEND_MOVE = 21,
  CMD_CLEAR_28 = 22,
  CMD_LOGICAL_POSITION = 25,
  CMD_TRAVEL = 26,
  CMD_STOP = 27,
  CMD_DIRECTION = 28,
  CMD_SET_POSITION = 29,
  CMD_KEPT_VALUE = 30,
};

// Axes count from 1 within their card: axis 1 starts at the card's base, axis 3 two blocks further
// on. Nothing is checked here, so the axis must have passed LookUpAxis or an equal test first.
PUCHAR AxisBlock(PDRAVO_DEVICE_EXTENSION card, LONG axis) {
  return card->CardRegBaseAddr + (ULONG)(axis - 1) * DRAVO_AXIS_BLOCK;
}

// The registers a card command may reach: those of a card whose start has mapped and tested
// them.
ULONG MappedLength(PDRAVO_DEVICE_EXTENSION card) {
  // A length of 0 stands for "no registers", and a null card gives it too, so callers can pass a
  // table entry without testing it first.
  return card != NULL && card->autoChecked && card->CardRegBaseAddr != NULL ? card->registerLength
                                                                            : 0;
}

// A 32-bit register at `offset` bytes past `start` lies inside the card's mapped registers.
BOOLEAN RegisterInRange(PDRAVO_DEVICE_EXTENSION card, ULONG start, LONG offset) {
  // The sum is made in 64 bits, so a large offset cannot wrap round to a small one. The four bytes
  // of the register count as well: with 0x100 bytes mapped, offset 0xFC passes and 0xFD is
  // refused, as it would end at 0x101.
  LONGLONG at = (LONGLONG)start + offset;
  return offset >= 0 && at + 4 <= (LONGLONG)MappedLength(card);
}

// The offset counts from the start of the axis's block, while the limit is the end of the card's
// mapping.
BOOLEAN AxisRegisterInRange(PDRAVO_DEVICE_EXTENSION card, LONG axisInCard, LONG offset) {
  return RegisterInRange(card, (ULONG)(axisInCard - 1) * DRAVO_AXIS_BLOCK, offset);
}

// The global axis through the axis table; false for an axis outside 1..TotalAxisCount.
BOOLEAN LookUpAxis(LONG axis, PDRAVO_DEVICE_EXTENSION* card, PLONG axisInCard) {
  // Both limits are tested before the table is indexed: the running total and the size the table
  // is held to.
  if (axis < 1 || axis > TotalAxisCount || axis > DRAVO_MAX_AXES) return FALSE;
  *card = AxisTable[axis - 1].card;
  *axisInCard = AxisTable[axis - 1].axisInCard;
  // Between a card's self-test and the rebuild of the table the total already counts its axes
  // while their entries are still empty: such an axis is not there yet.
  if (*card == NULL || *axisInCard < 1) return FALSE;
  // The axis's whole block has to be mapped, so axis 2 of a card needs two blocks. Commands that
  // use fixed registers of the block therefore need no offset check of their own. The out values
  // may be filled even when the answer is false; use them only on true.
  return MappedLength(*card) >= (ULONG)*axisInCard * DRAVO_AXIS_BLOCK;
}

// The card at a 1-based place of the table; false outside 1..CardCount.
BOOLEAN LookUpCard(LONG place, PDRAVO_DEVICE_EXTENSION* card) {
  if (place < 1 || place > CardCount) return FALSE;
  *card = CardTable[place - 1];
  // A card found here may still have no mapped registers. Commands that go on to its registers add
  // RegisterInRange.
  return TRUE;
}

// The port lies in the I/O range of the card the request came through.
BOOLEAN OwnPort(PDRAVO_DEVICE_EXTENSION dx, LONG port) {
  // Without a port range found at start, portStart and portLength are not consulted and every port
  // is refused.
  if (!dx->portFound) return FALSE;
  ULONGLONG start = (ULONGLONG)dx->portStart.QuadPart;
  // A negative port becomes a large unsigned number. With a range starting at 0xD000 and 0x40
  // long, 0xD03F passes and 0xD040 does not.
  ULONGLONG at = (ULONG)port;
  return at >= start && at < start + dx->portLength;
}

// Speed registers of a moving axis follow a new speed scale.
VOID RescaleMovingAxes() {
  for (LONG axis = 1; axis <= TotalAxisCount && axis <= DRAVO_MAX_AXES; ++axis) {
    PDRAVO_DEVICE_EXTENSION card = AxisTable[axis - 1].card;
    LONG inCard = AxisTable[axis - 1].axisInCard;
    if (MappedLength(card) < (ULONG)inCard * DRAVO_AXIS_BLOCK || !AxisMoving(card, inCard))
      continue;
    DravoAxisState* state = &card->axes[inCard - 1];
    // Scaled from the saved speeds, not from what the registers hold, so that a second change of
    // scale does not build on the first.
    WriteAxisRegister(card, inCard, DRAVO_REG_SPEED1, (ULONG)ScaleSpeed(state->savedSpeed1));
    WriteAxisRegister(card, inCard, DRAVO_REG_SPEED2, (ULONG)ScaleSpeed(state->savedSpeed2));
    // The control word goes out last, when both new speeds are already in place.
    WriteAxisControl(card, inCard, (ULONG)state->savedControl);
  }
}

// The command, with CardStateMutex held.
NTSTATUS PerformCommand(PDRAVO_DEVICE_EXTENSION dx, CardCommand* command) {
  PDRAVO_DEVICE_EXTENSION card;
  LONG axis;
  // Field a often carries the axis or card in and the result out, so each case finishes its lookup
  // before overwriting a.
  switch (command->command) {
    case CMD_IDENTIFY:
      command->b = 0;
      command->c = 0;
      command->a = 3;
      return STATUS_SUCCESS;
    case CMD_CARD_COUNT:
      command->a = CardCount;
      command->done = 1;
      return STATUS_SUCCESS;
    case CMD_MULTI_CARD_CODE:
      command->a = MultiCardCode;
      command->done = 1;
      return STATUS_SUCCESS;
    case CMD_CARD_AXES:
      if (!LookUpCard(command->a, &card)) return STATUS_INVALID_PARAMETER;
      command->a = 0;
      command->b = card->axisCount;
      return STATUS_SUCCESS;
    case CMD_SELF_TEST:
      if (CardCount == 0 || MappedLength(CardTable[0]) == 0) return STATUS_INVALID_PARAMETER;
      // The cast turns a negative count into a huge one, which is then cut to the maximum: -1 asks
      // for DRAVO_SELF_TEST_MAX_READS reads. The count is a shared variable and must be set before
      // the test runs.
      SelfTestReadCount = (ULONG)command->a < DRAVO_SELF_TEST_MAX_READS ? (ULONG)command->a
                                                                        : DRAVO_SELF_TEST_MAX_READS;
      SelfTestChannels(CardTable[0]->CardRegBaseAddr, CardTable[0]->registerLength);
      command->a = SelfTestErrors;
      command->done = 1;
      return STATUS_SUCCESS;
    case CMD_OUTPUT_BIT: {
      if (!LookUpCard(command->a, &card) || command->b < 1 || command->b > 32 ||
          !RegisterInRange(card, DRAVO_REG_OUTPUTS, 0))
        return STATUS_INVALID_PARAMETER;
      // Bits count from 1: bit 1 is 0x1 and bit 32 is 0x80000000. The unsigned 1 keeps that last
      // shift well defined.
      ULONG bit = 1u << (command->b - 1);
      // The other outputs come from the shadow, not from a register read. With a shadow of 0x5,
      // switching bit 2 on gives 0x7, and switching bit 1 off gives 0x4.
      ULONG outputs = command->c != 0 ? card->outputShadow | bit : card->outputShadow & ~bit;
      // OutputMutex is taken inside CardStateMutex. Code that needs both must keep this order, or
      // two threads can block each other.
      ExAcquireFastMutex(&OutputMutex);
      WriteOutputRegister(card, outputs);
      ExReleaseFastMutex(&OutputMutex);
      card->outputShadow = outputs;
      return STATUS_SUCCESS;
    }
    case CMD_RESET:
      command->done = 1;
      command->a = 0;
      for (LONG i = 0; i < CardCount; ++i) ResetCardState(CardTable[i]);
      // The status block may not have been allocated; the cards are reset either way.
      if (CardStatusBlockMemory != NULL)
        RtlZeroMemory(CardStatusBlockMemory, sizeof(CardStatusBlock));
      return STATUS_SUCCESS;
    case CMD_READ_AXIS_REGISTER:
      // The order of the two tests matters: LookUpAxis fills in card and axis, which the range
      // check then uses.
      if (!LookUpAxis(command->a, &card, &axis) || !AxisRegisterInRange(card, axis, command->b))
        return STATUS_INVALID_PARAMETER;
      command->a = (LONG)ReadAxisRegister(card, axis, (ULONG)command->b);
      return STATUS_SUCCESS;
    case CMD_WRITE_AXIS_REGISTER:
      if (!LookUpAxis(command->a, &card, &axis) || !AxisRegisterInRange(card, axis, command->b))
        return STATUS_INVALID_PARAMETER;
      if (command->b == DRAVO_REG_CONTROL)
        WriteAxisControl(card, axis, (ULONG)command->c);
      else
        WriteAxisRegister(card, axis, (ULONG)command->b, (ULONG)command->c);
      return STATUS_SUCCESS;
    case CMD_READ_CARD_REGISTER:
      // Here the offset counts from the card's base, so the axis blocks lie within reach as well.
      if (!LookUpCard(command->a, &card) || !RegisterInRange(card, 0, command->b))
        return STATUS_INVALID_PARAMETER;
      command->a = (LONG)ReadCardRegister(card, (ULONG)command->b);
      return STATUS_SUCCESS;
    case CMD_WRITE_CARD_REGISTER:
      if (!LookUpCard(command->a, &card) || !RegisterInRange(card, 0, command->b))
        return STATUS_INVALID_PARAMETER;
      WriteCardRegister(card, (ULONG)command->b, (ULONG)command->c);
      return STATUS_SUCCESS;
    case CMD_GET_KEPT_MAXIMUM:
      command->a = KeptMaximum;
      return STATUS_SUCCESS;
    case CMD_SET_KEPT_MAXIMUM:
      KeptMaximum = command->a;
      return STATUS_SUCCESS;
    case CMD_SET_STALL_TIME:
      // Held to 0..DRAVO_MAX_STALL_TIME: a caller cannot make the batch spin for seconds.
      StallTime = command->a < 0 ? 0
                  : command->a > DRAVO_MAX_STALL_TIME ? DRAVO_MAX_STALL_TIME
                                                      : command->a;
      return STATUS_SUCCESS;
    case CMD_SPARE_VALUE:
      command->a = SpareCommandValue;
      return STATUS_SUCCESS;
    case CMD_SET_SPEED_SCALE:
      // The new scale is stored before the moving axes are gone through. Axes at rest are left
      // alone here.
      SpeedScale = command->a;
      RescaleMovingAxes();
      return STATUS_SUCCESS;
    case CMD_READ_PORT:
      if (!OwnPort(dx, command->a)) return STATUS_INVALID_PARAMETER;
      // The byte read is widened without sign, so 0xFF comes back as 255.
      command->a = READ_PORT_UCHAR((PUCHAR)(ULONG_PTR)(ULONG)command->a);
      return STATUS_SUCCESS;
    case CMD_WRITE_PORT:
      if (!OwnPort(dx, command->a)) return STATUS_INVALID_PARAMETER;
      // Only the low byte of b goes out: 0x1FF writes 0xFF.
      WRITE_PORT_UCHAR((PUCHAR)(ULONG_PTR)(ULONG)command->a, (UCHAR)command->b);
      return STATUS_SUCCESS;
    case CMD_FIRST_AXIS_REGISTER:
      if (CardCount == 0 || !AxisRegisterInRange(CardTable[0], 1, command->b))
        return STATUS_INVALID_PARAMETER;
      card = CardTable[0];
      // Only the low byte of a chooses: 1 reads into a, while 0 and 0x100 both write c.
      if ((command->a & 0xFF) != 0)
        command->a = (LONG)ReadAxisRegister(card, 1, (ULONG)command->b);
      else
        WriteAxisRegister(card, 1, (ULONG)command->b, (ULONG)command->c);
      return STATUS_SUCCESS;
    case CMD_EXTEND_MOVE:
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      // An axis at rest has no move to extend; the command still succeeds and changes nothing.
      if (AxisMoving(card, axis)) {
        DravoAxisState* state = &card->axes[axis - 1];
        // Added as unsigned numbers, so that an overflow wraps instead of being undefined. Target
        // and reference shift by the same amount, which keeps their difference; a negative b
        // shifts both back.
        state->loadedTarget = (LONG)((ULONG)state->loadedTarget + (ULONG)command->b);
        state->reference = (LONG)((ULONG)state->reference + (ULONG)command->b);
      }
      return STATUS_SUCCESS;
    case CMD_CLEAR_28:
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      WriteAxisRegister(card, axis, DRAVO_REG_28, 0);
      command->a = 1;
      return STATUS_SUCCESS;
    case CMD_LOGICAL_POSITION:
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      command->a = LogicalPosition(card, axis);
      return STATUS_SUCCESS;
    case CMD_TRAVEL:
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      command->a = CurrentTravel(card, axis);
      return STATUS_SUCCESS;
    case CMD_STOP:
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      StopAxis(card, axis);
      WriteAxisRegister(card, axis, DRAVO_REG_28, 0);
      command->a = 1;
      return STATUS_SUCCESS;
    case CMD_DIRECTION:
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      // 0 means that the axis is at rest, whatever direction was stored for its last move.
      command->a = AxisMoving(card, axis) ? card->axes[axis - 1].direction : 0;
      return STATUS_SUCCESS;
    case CMD_SET_POSITION: {
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      ULONG control = ReadAxisRegister(card, axis, DRAVO_REG_CONTROL);
      // Start is cleared and hold set before the position values change; the other control bits
      // stay as read.
      WriteAxisControl(card, axis, (control & ~DRAVO_CONTROL_START) | DRAVO_CONTROL_HOLD);
      DravoAxisState* state = &card->axes[axis - 1];
      state->loadedTarget = 0;
      state->reference = 0;
      // The new position is kept wholly in the base, while the target, the reference and register
      // R0 start again from zero.
      state->positionBase = command->b;
      WriteAxisRegister(card, axis, DRAVO_REG_R0, 0);
      return STATUS_SUCCESS;
    }
    case CMD_KEPT_VALUE:
      if (!LookUpAxis(command->a, &card, &axis)) return STATUS_INVALID_PARAMETER;
      command->a = card->axes[axis - 1].kept;
      return STATUS_SUCCESS;
    default:
      return STATUS_SUCCESS;  // 1, 17, 23, 24 and unknown commands: the record as it came
  }
}

}  // namespace

ULONG ReadRegisterAt(PUCHAR base, ULONG offset) {
  return READ_REGISTER_ULONG((volatile ULONG*)(base + offset));
}

// The barrier keeps later memory accesses from passing this write, so register writes made in
// sequence, such as speeds and then control, stay in that sequence.
VOID WriteRegisterAt(PUCHAR base, ULONG offset, ULONG value) {
  WRITE_REGISTER_ULONG((volatile ULONG*)(base + offset), value);
  KeMemoryBarrier();
}

ULONG ReadAxisRegister(PDRAVO_DEVICE_EXTENSION card, LONG axis, ULONG offset) {
  return ReadRegisterAt(AxisBlock(card, axis), offset);
}

// A write to DRAVO_REG_MOVING_ONLY for an axis at rest is dropped without a sign to the caller;
// the write command still reports success.
VOID WriteAxisRegister(PDRAVO_DEVICE_EXTENSION card, LONG axis, ULONG offset, ULONG value) {
  if (offset == DRAVO_REG_MOVING_ONLY && !AxisMoving(card, axis)) return;
  WriteRegisterAt(AxisBlock(card, axis), offset, value);
}

// Written whether the axis moves or not. The value replaces the whole register, so a caller
// changing single bits must read it first, as CMD_SET_POSITION does.
VOID WriteAxisControl(PDRAVO_DEVICE_EXTENSION card, LONG axis, ULONG value) {
  WriteRegisterAt(AxisBlock(card, axis), DRAVO_REG_CONTROL, value);
}

// Reads the status register anew at each call, so two calls in a row can give different answers.
BOOLEAN AxisMoving(PDRAVO_DEVICE_EXTENSION card, LONG axis) {
  return (ReadAxisRegister(card, axis, DRAVO_REG_STATUS) & DRAVO_STATUS_MOVING) != 0;
}

ULONG ReadCardRegister(PDRAVO_DEVICE_EXTENSION card, ULONG offset) {
  return ReadRegisterAt(card->CardRegBaseAddr, offset);
}

VOID WriteCardRegister(PDRAVO_DEVICE_EXTENSION card, ULONG offset, ULONG value) {
  WriteRegisterAt(card->CardRegBaseAddr, offset, value);
}

// The shadow is not updated here. The caller holds OutputMutex and stores the new value itself, or
// the next bit command would start from old outputs.
VOID WriteOutputRegister(PDRAVO_DEVICE_EXTENSION card, ULONG value) {
  WriteRegisterAt(card->CardRegBaseAddr, DRAVO_REG_OUTPUTS, value);
}

NTSTATUS CardCommandIoctl(PDRAVO_DEVICE_EXTENSION dx, CardCommand* command) {
  // Worked on a copy, so that a refused command returns nothing changed.
  CardCommand work = *command;
  // A fast mutex cannot be taken again by the thread that holds it, so nothing called from
  // PerformCommand may acquire CardStateMutex.
  ExAcquireFastMutex(&CardStateMutex);
  NTSTATUS status = PerformCommand(dx, &work);
  ExReleaseFastMutex(&CardStateMutex);
  if (NT_SUCCESS(status)) *command = work;
  return status;
}
