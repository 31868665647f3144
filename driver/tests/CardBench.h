// The fixture of the card tests: cards with the motion card's register model on the bench, and
// card commands and motion records sent as the card library sends them.
#pragma once

#include <cstring>

#include "DriverBench.h"
#include "driver/CardCommands.h"
#include "driver/MotionRecords.h"
#include "platform/kernel/CardRegisters.h"

namespace drivertest {

using kernel::bench::CardRegisters;

// A card command as it came back, with the request's status and information.
struct CommandReply {
  NTSTATUS status;
  ULONG_PTR information;
  CardCommand record;
};

inline Bytes ToBytes(const void* record, size_t size) {
  const auto* p = static_cast<const UCHAR*>(record);
  return Bytes(p, p + size);
}

inline CommandReply SendCommand(Bench& bench, Handle h, uint32_t command, int32_t a = 0,
                                int32_t b = 0, int32_t c = 0) {
  CardCommand record{};
  record.command = command;
  record.a = a;
  record.b = b;
  record.c = c;
  Result r = bench.DeviceControl(h, IOCTL_CARD_COMMAND, ToBytes(&record, sizeof record),
                                 sizeof record);
  CommandReply reply{r.status, r.information, {}};
  if (r.output.size() == sizeof record) std::memcpy(&reply.record, r.output.data(), sizeof record);
  return reply;
}

// A move record of mode 2 for a global axis, running in the positive direction unless
// `negative`.
inline MotionRecord MoveRecord(int32_t axis, int32_t target, bool executeNow = true,
                               bool negative = false) {
  MotionRecord m{};
  m.axis = axis;
  m.mode = 2;
  m.subMode = 1;
  m.target = target;
  m.speed1 = 10;
  m.control = DRAVO_CONTROL_IDLE | (negative ? DRAVO_CONTROL_NEGATIVE : 0);
  m.executeNow = executeNow ? 1 : 0;
  return m;
}

inline Result SendMove(Bench& bench, Handle h, const MotionRecord& record) {
  return bench.DeviceControl(h, IOCTL_CARD_MOVE, ToBytes(&record, sizeof record), 4);
}

class CardTest : public DriverTest {
 protected:
  // A card with the register model added (not started).
  Card& AddModel(ULONG cardNumber = 1, CardConfig config = {}, ULONG length = 0x200) {
    return B().AddCard(config, std::make_unique<CardRegisters>(cardNumber, length));
  }
  // A card with the register model added and started.
  Card& PlugModel(ULONG cardNumber = 1, CardConfig config = {}) {
    Card& card = AddModel(cardNumber, config);
    EXPECT_EQ(B().Plug(card), STATUS_SUCCESS);
    return card;
  }
  static CardRegisters& Model(Card& card) { return static_cast<CardRegisters&>(card.Registers()); }

  CommandReply Command(Handle h, uint32_t command, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    return SendCommand(B(), h, command, a, b, c);
  }
  // The result field of a command that must succeed.
  int32_t Ask(Handle h, uint32_t command, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    CommandReply r = Command(h, command, a, b, c);
    EXPECT_EQ(r.status, STATUS_SUCCESS) << "command " << command;
    return r.record.a;
  }
  NTSTATUS Move(Handle h, const MotionRecord& record) {
    Result r = SendMove(B(), h, record);
    if (r.status == STATUS_SUCCESS) {
      EXPECT_EQ(r.output, (Bytes{1, 0, 0, 0}));
    }
    return r.status;
  }
};

}  // namespace drivertest
