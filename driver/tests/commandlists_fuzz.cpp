// Randomized runs, a few seconds each: command lists grown from valid seeds, run by the
// interpreter straight into guarded outputs and through the device queue, and log formats with
// every conversion and width. Nothing may be written beyond an output, no register outside the
// window may be touched, every request completes once, and no pool block is left.
#include <chrono>
#include <random>

#include "DriverBench.h"
#include "driver/CommandLists.h"
#include "driver/DebugPrint.h"

namespace drivertest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRunTime = std::chrono::milliseconds(1500);

const Bytes kSeeds[] = {
    {3, 5, 0xFF},
    {0, 6, 0x0F, 1, 6, 0xF0, 2, 6, 0xFF, 4, 6},
    {6, 7, 3, 1, 10, 20, 30, 7, 7, 3, 0},
    {5, 10, 9, 4, 4, 0x20},
    {8, 5, 0xFF, 0},
    {11, 5, 11, 6, 10, 7},
};

Bytes Mutate(std::mt19937& random) {
  Bytes list = kSeeds[random() % std::size(kSeeds)];
  int edits = 1 + static_cast<int>(random() % 6);
  for (int e = 0; e < edits; ++e) {
    switch (random() % 5) {
      case 0:  // another seed after it
        for (UCHAR b : kSeeds[random() % std::size(kSeeds)]) list.push_back(b);
        break;
      case 1:  // a byte changed, often to a small opcode or a delay near the limit
        if (!list.empty()) list[random() % list.size()] = UCHAR(random() % 3 ? random() % 14 : random());
        break;
      case 2:  // cut short
        if (!list.empty()) list.resize(random() % list.size());
        break;
      case 3:
        list.push_back(UCHAR(random()));
        break;
      default:  // delays stay short so that runs stay quick
        for (UCHAR& b : list)
          if (b > 60 && random() % 2) b = UCHAR(55 + random() % 10);
        break;
    }
  }
  return list;
}

class CommandListFuzz : public DriverTest {};

TEST_F(CommandListFuzz, InterpreterStaysInsideItsOutputAndWindow) {
  kernel::bench::SetWaitTimeDivisor(1000);
  CardConfig config;
  config.memoryLength = 0x40;  // register operands reach past the window
  Card& card = Plugged(config);
  PDRAVO_DEVICE_EXTENSION dx = Dx(card);
  std::mt19937 random(1234);
  auto end = Clock::now() + kRunTime;
  long runs = 0;
  while (Clock::now() < end) {
    Bytes list = Mutate(random);
    ULONG outLength = random() % 12;
    Bytes output(outLength + 16, 0xEE);
    dx->outputCount = 0;
    BOOLEAN ok = RunCommandList(dx, list.data(), static_cast<ULONG>(list.size()), output.data(),
                                outLength);
    for (size_t i = outLength; i < output.size(); ++i)
      ASSERT_EQ(output[i], 0xEE) << "written past the output, run " << runs;
    ASSERT_LE(dx->outputCount, outLength) << "run " << runs;
    if (outLength >= 4) {
      int error = output[0] | output[1] << 8;
      int position = output[2] | output[3] << 8;
      ASSERT_EQ(ok, error == 0);
      if (!ok) {
        ASSERT_THAT(error, ::testing::AnyOf(1, 2, 3, 4, 6, 7, 9, 10, 11, 13));
        ASSERT_LT(static_cast<size_t>(position), list.size());
      }
    }
    ++runs;
  }
  dx->connectPending = 0;
  EXPECT_GT(runs, 1000);
  EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty());
}

TEST_F(CommandListFuzz, RequestsCompleteOnceWhateverTheirLists) {
  kernel::bench::SetWaitTimeDivisor(1000);
  Card& card = Plugged();
  Handle& h = Open(card);
  std::mt19937 random(99);
  auto end = Clock::now() + kRunTime;
  while (Clock::now() < end) {
    std::vector<std::unique_ptr<Request>> requests;
    for (int i = 0; i < 6; ++i) {
      switch (random() % 6) {
        case 0:
          requests.push_back(B().SendDeviceControl(
              h, IOCTL_STORE_CMDS_FOR_READ + 4 * (random() % 3), Mutate(random), 0));
          break;
        case 1:
          requests.push_back(B().SendRead(h, random() % 4));
          break;
        case 2:
          requests.push_back(B().SendWrite(h, Bytes(random() % 4, 0x5A)));
          break;
        case 3:
          requests.push_back(B().SendDeviceControl(h, IOCTL_GET_TRANSFER_RESULT, {}, random() % 8));
          break;
        default:
          requests.push_back(
              B().SendDeviceControl(h, IOCTL_RUN_COMMANDS, Mutate(random), random() % 10));
          break;
      }
      if (random() % 4 == 0) requests.back()->Cancel();
    }
    // Transfers end by their time-out (at most 256 s each, one after another) or by cleanup.
    if (random() % 2) B().Cleanup(h);
    for (int t = 0; t < 257 * 6 && !std::all_of(requests.begin(), requests.end(),
                                              [](auto& r) { return r->Done(); });
         ++t) {
      B().DrainWorkItems();
      B().TickTimers();
    }
    for (auto& r : requests) {
      ASSERT_TRUE(r->Wait());
      ASSERT_EQ(r->Completions(), 1);
      ASSERT_LE(r->Information(), 10u);
    }
  }
  B().Close(h);
}

// Arguments of the right kind for every conversion, some of them long or odd.
struct FuzzArgs {
  std::mt19937* random;
  std::string text;
  std::u16string wide;
  UNICODE_STRING counted;
  IRP irp;
  IO_STACK_LOCATION stack;
};

DebugArg FuzzArg(PVOID state, DebugArgKind kind) {
  auto* a = static_cast<FuzzArgs*>(state);
  std::mt19937& random = *a->random;
  DebugArg arg;
  arg.q = 0;
  switch (kind) {
    case DebugArgInt:
      arg.i = static_cast<LONG>(static_cast<ULONG>(random()) << (random() % 2));
      break;
    case DebugArgInt64:
      arg.q = static_cast<LONGLONG>(static_cast<ULONGLONG>(random()) << 32 | random());
      break;
    case DebugArgString:
      arg.s = random() % 8 ? a->text.c_str() : nullptr;
      break;
    case DebugArgWideString:
      arg.w = a->wide.c_str();
      break;
    case DebugArgCountedString:
      arg.t = &a->counted;
      break;
    case DebugArgRequest:
      a->stack.MajorFunction = UCHAR(random() % 40);
      a->stack.MinorFunction = UCHAR(random() % 40);
      a->stack.Parameters.Power.Type = random() % 2 ? SystemPowerState : DevicePowerState;
      a->stack.Parameters.Power.State.SystemState = SYSTEM_POWER_STATE(random() % 8);
      arg.irp = &a->irp;
      break;
  }
  return arg;
}

TEST(DebugPrintFuzz, FormatterNeverWritesPastItsBuffer) {
  std::mt19937 random(5);
  const char alphabet[] = "%%%%*0123456789cCdiuDxlLsSTIq -";
  FuzzArgs args{&random, std::string(300, 'q'), std::u16string(300, u'\u0141'), {}, {}, {}};
  args.counted = {500, 600, args.wide.data()};  // 250 characters
  args.irp.Tail.Overlay.CurrentStackLocation = &args.stack;
  auto end = Clock::now() + kRunTime;
  while (Clock::now() < end) {
    std::string format;
    size_t length = random() % 60;
    for (size_t i = 0; i < length; ++i) format += alphabet[random() % (sizeof alphabet - 1)];
    ULONG size = random() % 4 ? DEBUGPRINT_BUFFER : random() % 8;
    std::vector<char> buffer(size + 32, '\x7E');
    ULONG n = DebugPrintFormat(buffer.data(), size, format.c_str(), FuzzArg, &args);
    for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7E') << format;
    if (size > 0) {
      ASSERT_LT(n, size) << format;
      ASSERT_EQ(buffer[n], 0) << format;
    } else {
      ASSERT_EQ(n, 0u);
    }
  }
}

}  // namespace
}  // namespace drivertest
