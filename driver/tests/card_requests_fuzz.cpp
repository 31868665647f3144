// Card commands and motion records from arbitrary bytes, sent through the device-control entry
// to two started cards with the register model. Every request must complete once with success
// and its size, or be refused with nothing returned and no register written; the kernel must
// notice no fault (no register or port access outside the card's), and nothing may leak.
//
// LLVMFuzzerTestOneInput is the libFuzzer entry (built with clang and -DVEXO_LIBFUZZER); the test
// below feeds it random and shaped inputs for a fixed time (VEXO_FUZZ_SECONDS, default 3). A
// failure names its seed; set VEXO_FUZZ_SEED to run that sequence again.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "CardBench.h"

namespace drivertest {
namespace {

// The bench with its two cards and a handle on each.
class FuzzBench {
 public:
  FuzzBench() : bench_(DriverEntry) {
    for (ULONG number : {2u, 1u}) {
      Card& card = bench_.AddCard({}, std::make_unique<CardRegisters>(number));
      bench_.Plug(card);
      cards_.push_back(&card);
      handles_.push_back(bench_.OpenCard(card));
    }
  }
  ~FuzzBench() {
    for (Handle& h : handles_)
      if (h) bench_.Close(h);
  }
  Bench& B() { return bench_; }
  Handle H(int i) { return handles_[static_cast<size_t>(i)]; }
  CardRegisters& Model(int i) { return static_cast<CardRegisters&>(cards_[static_cast<size_t>(i)]->Registers()); }

 private:
  Bench bench_;
  std::vector<Card*> cards_;
  std::vector<Handle> handles_;
};

// Reads the input a byte at a time; zeros past its end.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  void Fill(void* record, size_t bytes) {
    auto* p = static_cast<uint8_t*>(record);
    for (size_t i = 0; i < bytes; ++i) p[i] = Byte();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

int32_t Small(uint8_t byte) { return static_cast<int8_t>(byte) % 24; }

// Runs one input; returns what went wrong, empty when nothing did.
std::string RunInput(FuzzBench& fb, const uint8_t* data, size_t size) {
  Input in(data, size);
  fb.Model(0).ClearLog();
  fb.Model(1).ClearLog();
  for (int request = 0; !in.Empty() && request < 64; ++request) {
    uint8_t selector = in.Byte();
    int card = (selector >> 1) & 1;
    size_t writesBefore[2] = {fb.Model(0).Writes().size(), fb.Model(1).Writes().size()};
    Result r;
    ULONG expected;
    if (selector & 1) {
      MotionRecord m;
      in.Fill(&m, sizeof m);
      if (selector & 0x10) m.axis = Small(static_cast<uint8_t>(m.axis));
      if (selector & 0x20) m.mode = static_cast<int32_t>(static_cast<uint32_t>(m.mode) % 5);
      if (selector & 0x40) m.executeNow &= 1;
      r = fb.B().DeviceControl(fb.H(card), IOCTL_CARD_MOVE, ToBytes(&m, sizeof m), 4);
      expected = 4;
    } else {
      CardCommand c;
      in.Fill(&c, sizeof c);
      if (selector & 0x10) c.command %= 32;
      if (selector & 0x20) c.a = Small(static_cast<uint8_t>(c.a));
      if (selector & 0x40) c.b = static_cast<int32_t>(static_cast<uint32_t>(c.b) % 0x220) - 8;
      // Keep the run fast: a short self-test, a short stall, and ports near the cards' own.
      if (c.command == 5) c.a = static_cast<int32_t>(static_cast<uint32_t>(c.a) % 64);
      if (c.command == 14) c.a = static_cast<int32_t>(static_cast<uint32_t>(c.a) % 200);
      if ((c.command == 18 || c.command == 19) && (selector & 0x80))
        c.a = 0xD000 + static_cast<int32_t>(static_cast<uint32_t>(c.a) % 0x120);
      r = fb.B().DeviceControl(fb.H(card), IOCTL_CARD_COMMAND, ToBytes(&c, sizeof c), sizeof c);
      expected = sizeof c;
    }
    if (r.status == STATUS_SUCCESS) {
      if (r.information != expected) return "served with information " + std::to_string(r.information);
    } else if (r.status == STATUS_INVALID_PARAMETER) {
      if (r.information != 0) return "refused with information";
      if (fb.Model(0).Writes().size() != writesBefore[0] ||
          fb.Model(1).Writes().size() != writesBefore[1])
        return "a refused request wrote a register";
    } else {
      return "status " + std::to_string(r.status);
    }
    if (selector & 0x08) {
      fb.Model(0).Step(selector >> 5);
      fb.Model(1).Step(selector >> 5);
    }
    std::vector<std::string> faults = kernel::bench::KernelFaults();
    if (!faults.empty()) return "kernel fault: " + faults.front();
  }
  return {};
}

}  // namespace
}  // namespace drivertest

#ifdef VEXO_LIBFUZZER
namespace {
drivertest::FuzzBench* g_fuzzBench;  // lives for the run; torn down at exit
void TearDownFuzzBench() { delete g_fuzzBench; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_fuzzBench == nullptr) {
    g_fuzzBench = new drivertest::FuzzBench;
    // Registered after the kernel's own statics exist, so it runs before they go.
    std::atexit(TearDownFuzzBench);
  }
  std::string fault = drivertest::RunInput(*g_fuzzBench, data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
#else
namespace drivertest {
namespace {

unsigned EnvNumber(const char* name, unsigned fallback) {
  const char* text = std::getenv(name);
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(CardRequestsFuzz, ArbitraryRecordsAreServedOrRefusedCleanly) {
  unsigned seconds = EnvNumber("VEXO_FUZZ_SECONDS", 3);
  unsigned seed = EnvNumber("VEXO_FUZZ_SEED", static_cast<unsigned>(std::random_device{}()));
  kernel::bench::ClearKernelFaults();
  kernel::bench::ResetPoolFailures();
  long baseline = kernel::bench::LiveAllocations();
  std::mt19937 random(seed);
  unsigned inputs = 0;
  {
    FuzzBench bench;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      std::vector<uint8_t> input(random() % 700);
      for (uint8_t& byte : input) byte = static_cast<uint8_t>(random());
      // Most requests shaped toward the valid ranges, so that the commands reach the registers.
      for (size_t at = 0; at < input.size(); at += (input[at] & 1) ? 105 : 49)
        if (random() % 4 != 0) input[at] |= 0x70;
      std::string fault = RunInput(bench, input.data(), input.size());
      ++inputs;
      ASSERT_TRUE(fault.empty()) << fault << " (VEXO_FUZZ_SEED=" << seed << ", input " << inputs << ")";
    }
  }
  EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty()) << "VEXO_FUZZ_SEED=" << seed;
  EXPECT_EQ(kernel::bench::LiveAllocations(), baseline) << "VEXO_FUZZ_SEED=" << seed;
  EXPECT_EQ(kernel::bench::LiveMappings(), 0);
  RecordProperty("inputs", static_cast<int>(inputs));
}

}  // namespace
}  // namespace drivertest
#endif
