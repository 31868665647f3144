// The fixture of the driver tests: a bench with the card driver loaded, and the checks that
// every test ends with: no pool block, mapping or interrupt left, no fault the kernel noticed.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "driver/Cards.h"
#include "driver/DeviceExtension.h"
#include "driver/DriverEntry.h"
#include "driver/Pnp.h"
#include "platform/kernel/Bench.h"

namespace drivertest {

using kernel::bench::Bench;
using kernel::bench::Card;
using kernel::bench::CardConfig;
using kernel::bench::Handle;
using kernel::bench::Request;
using kernel::bench::Result;
using Bytes = std::vector<UCHAR>;

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kernel::bench::ClearKernelFaults();
    kernel::bench::ResetPoolFailures();
    baseline_ = kernel::bench::LiveAllocations();
    bench_ = std::make_unique<Bench>(DriverEntry);
    ASSERT_EQ(bench_->EntryStatus(), STATUS_SUCCESS);
  }
  void TearDown() override {
    for (Handle& h : handles_)
      if (h) bench_->Close(h);
    bench_.reset();
    EXPECT_EQ(kernel::bench::LiveAllocations(), baseline_) << "pool blocks leaked";
    EXPECT_EQ(kernel::bench::LiveMappings(), 0);
    EXPECT_EQ(kernel::bench::LiveInterrupts(), 0);
    EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty());
  }

  Bench& B() { return *bench_; }
  // A card added and started.
  Card& Plugged(CardConfig config = {}) {
    Card& card = B().AddCard(config);
    EXPECT_EQ(B().Plug(card), STATUS_SUCCESS);
    return card;
  }
  static PDRAVO_DEVICE_EXTENSION Dx(Card& card) {
    return static_cast<PDRAVO_DEVICE_EXTENSION>(card.Extension());
  }
  // A handle closed at the end of the test.
  Handle& Open(Card& card) {
    NTSTATUS status;
    handles_.push_back(B().OpenCard(card, &status));
    EXPECT_EQ(status, STATUS_SUCCESS);
    return handles_.back();
  }
  Result StatusBlock(Handle h) { return B().DeviceControl(h, IOCTL_CARD_GET_STATUS, {}, 40); }
  static LONG Usage(PDRAVO_DEVICE_EXTENSION dx) {
    return InterlockedCompareExchange(&dx->usageCount, 0, 0);
  }
  // Waits (up to 5 s) until a thread blocks on the object.
  static bool SomeoneWaitsOn(PVOID object) {
    for (int i = 0; i < 5000; ++i) {
      if (kernel::bench::Waiters(object) > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::unique_ptr<Bench> bench_;
  std::deque<Handle> handles_;  // stable references
  long baseline_ = 0;
};

inline const GUID& InterfaceGuid() { return CardInterfaceGuid; }

}  // namespace drivertest
