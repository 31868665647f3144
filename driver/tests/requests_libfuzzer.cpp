// Coverage-guided fuzz entry for the driver: each input is a script of caller actions against a
// freshly loaded driver with one started card (the motion card's register model): open and close
// handles, cleanup, device control with any code (the driver's own and unknown ones) and any input
// and output lengths and contents, read and write of any length, cancel, timer ticks and the
// card's interrupt. Buffers are exactly as long as the caller's, so that the address sanitizer
// catches a byte touched outside them; the input bytes past a device control's output length
// serve as guard bytes that the driver must leave.
//
// After the script every handle is closed and the work queue drained; then every request must
// have completed exactly once with a status other than pending, report no more bytes than its
// caller's buffer holds, and the kernel must have noticed no fault, with no pool block, mapping
// or interrupt left once the driver is unloaded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/CardIoctl.h"
#include "driver/DeviceExtension.h"
#include "driver/DriverEntry.h"
#include "platform/kernel/Bench.h"
#include "platform/kernel/CardRegisters.h"

namespace {

using kernel::bench::Bench;
using kernel::bench::Card;
using kernel::bench::Handle;
using kernel::bench::Request;
using Bytes = std::vector<UCHAR>;

// Reads the script a byte at a time; zeros past its end.
class Script {
 public:
  Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= uint32_t(Byte()) << (8 * i);
    return w;
  }
  // A length: mostly small, now and then up to 64 KB.
  ULONG Length() {
    uint8_t b = Byte();
    if (b < 0xF0) return b;
    return ULONG(Byte()) | ULONG(Byte()) << 8;
  }
  Bytes Take(ULONG n) {
    Bytes bytes(n, 0);
    for (ULONG i = 0; i < n && !Empty(); ++i) bytes[i] = Byte();
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const ULONG kCodes[] = {IOCTL_CARD_GET_STATUS,           IOCTL_CARD_MOVE,
                        IOCTL_CARD_COMMAND,              IOCTL_RUN_COMMANDS,
                        IOCTL_STORE_CMDS_FOR_READ,       IOCTL_STORE_CMDS_FOR_READ_START,
                        IOCTL_STORE_CMDS_FOR_WRITE,      IOCTL_GET_TRANSFER_RESULT,
                        IOCTL_CARD_GET_STATUS + 4,       IOCTL_RUN_COMMANDS + 0x20};

struct Sent {
  std::unique_ptr<Request> request;
  ULONG outputLength;  // what the caller's buffer holds
  bool returnsBytes;   // a read or device control: its byte count is what it returned
  Bytes input;         // a device control's input, which its system buffer holds past the output
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "driver fuzz: %s\n", what.c_str());
  std::abort();
}

void RunScript(const uint8_t* data, size_t size) {
  Script in(data, size);
  std::vector<Sent> sent;
  {
    Bench bench(DriverEntry);
    Card& card = bench.AddCard({}, std::make_unique<kernel::bench::CardRegisters>(1));
    if (bench.Plug(card) != STATUS_SUCCESS) Fail("the card did not start");
    Handle handles[3];
    handles[0] = bench.OpenCard(card);
    for (int step = 0; step < 96 && !in.Empty(); ++step) {
      uint8_t op = in.Byte();
      Handle& h = handles[(op >> 4) % 3];
      switch (op & 0x0F) {
        case 0:
          if (!h) h = bench.OpenCard(card);
          break;
        case 1:
          if (h) bench.Close(h);
          break;
        case 2:
          if (h) bench.Cleanup(h);
          break;
        case 3:
        case 4:
        case 5:
        case 6: {  // device control
          if (!h) break;
          uint8_t pick = in.Byte();
          ULONG code = pick < 0xF8 ? kCodes[pick % std::size(kCodes)] : in.Word();
          ULONG inputLength = in.Length();
          ULONG outputLength = in.Length();
          Bytes input = in.Take(inputLength);
          // Card commands that wait or stall for a caller-chosen time stay short.
          if (code == IOCTL_CARD_COMMAND && input.size() >= offsetof(CardCommand, b)) {
            uint32_t command;
            std::memcpy(&command, input.data(), 4);
            size_t a = offsetof(CardCommand, a);
            if (command == 5 || command == 14) input[a + 1] = input[a + 2] = input[a + 3] = 0;
            if (command == 5) input[a] &= 0x3F;
          }
          sent.push_back({bench.SendDeviceControl(h, code, input, outputLength), outputLength, true, input});
          break;
        }
        case 7:
        case 8: {
          if (!h) break;
          ULONG length = in.Length();
          sent.push_back({bench.SendRead(h, length), length, true, {}});
          break;
        }
        case 9:
        case 10: {
          if (!h) break;
          sent.push_back({bench.SendWrite(h, in.Take(in.Length())), 0, false, {}});
          break;
        }
        case 11:
          if (!sent.empty()) sent[in.Byte() % sent.size()].request->Cancel();
          break;
        case 12:
        case 13:
          for (int t = 1 + (op >> 6); t > 0; --t) bench.TickTimers();
          break;
        case 14:
          card.RaiseInterrupt();
          break;
        default:
          bench.DrainWorkItems();
          break;
      }
    }
    // Closing every handle ends what its requests left running.
    for (Handle& h : handles)
      if (h) bench.Close(h);
    bench.DrainWorkItems();
    for (size_t i = 0; i < sent.size(); ++i) {
      Request& r = *sent[i].request;
      std::string which = "request " + std::to_string(i);
      if (!r.Done()) Fail(which + " left incomplete after every handle was closed");
      if (r.Completions() != 1) Fail(which + " completed " + std::to_string(r.Completions()) + " times");
      if (r.Status() == STATUS_PENDING) Fail(which + " completed as pending");
      if (r.Returned() != STATUS_PENDING && r.Returned() != r.Status())
        Fail(which + " returned a status other than its completion's");
      if (sent[i].returnsBytes && r.BytesReturned() > sent[i].outputLength)
        Fail(which + " reports " + std::to_string(r.BytesReturned()) + " bytes for a buffer of " +
             std::to_string(sent[i].outputLength));
      // The system buffer is as long as the longer of input and output; what lies past the
      // output is the caller's input, which the driver may read but never write.
      Bytes buffer = r.SystemBuffer();
      for (size_t b = sent[i].outputLength; b < sent[i].input.size(); ++b)
        if (buffer[b] != sent[i].input[b])
          Fail(which + " wrote byte " + std::to_string(b) + " past its output of " +
               std::to_string(sent[i].outputLength));
    }
  }
  sent.clear();
  std::vector<std::string> faults = kernel::bench::KernelFaults();
  if (!faults.empty()) Fail("kernel fault: " + faults.front());
  if (kernel::bench::LiveMappings() != 0) Fail("a register mapping left after unload");
  if (kernel::bench::LiveInterrupts() != 0) Fail("an interrupt left connected after unload");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kernel::bench::SetWaitTimeDivisor(1000);  // stalls and delays of the lists run fast
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kernel::bench::ClearKernelFaults();
  kernel::bench::ResetPoolFailures();
  kernel::bench::TheLogDevice().Clear();
  long live = kernel::bench::LiveAllocations();
  RunScript(data, size);
  if (kernel::bench::LiveAllocations() != live) Fail("pool blocks left after unload");
  return 0;
}
