// Pool exhaustion at every allocation the driver makes, in turn: the driver's life from entry to
// unload runs once per allocation, with that one failing. Every request must complete exactly
// once with a status, and nothing may be left behind.
#include "DriverBench.h"

namespace drivertest {
namespace {

// One life of the driver; fills the statuses of every request sent.
void DriveOneLife(std::vector<std::string>& faults) {
  Bench bench(DriverEntry);
  Card& card = bench.AddCard();
  auto expectOnce = [&](Request& r, const char* what) {
    if (!r.Wait()) faults.push_back(std::string(what) + " never completed");
    else if (r.Completions() != 1) faults.push_back(std::string(what) + " completed twice");
    else if (r.Status() == STATUS_PENDING) faults.push_back(std::string(what) + " left pending");
  };
  if (!NT_SUCCESS(bench.AddDevice(card))) {
    if (card.Extension()) faults.push_back("a failed add left a device");
    return;
  }
  for (int round = 0; round < 2; ++round) {
    if (!NT_SUCCESS(bench.Start(card))) continue;
    NTSTATUS status;
    Handle h = bench.OpenCard(card, &status);
    if (!h) continue;
    auto block = bench.SendDeviceControl(h, IOCTL_CARD_GET_STATUS, {}, 40);
    expectOnce(*block, "status block");
    if (block->Status() != STATUS_SUCCESS || block->Output() != Bytes(40, 0))
      faults.push_back("the status block is not 40 zero bytes");
    auto command = bench.SendDeviceControl(h, IOCTL_CARD_COMMAND, Bytes(48, 0), 48);
    expectOnce(*command, "card command");
    auto move = bench.SendDeviceControl(h, IOCTL_CARD_MOVE, Bytes(104, 0), 4);
    expectOnce(*move, "motion record");
    auto list = bench.SendDeviceControl(h, IOCTL_RUN_COMMANDS, Bytes{4, 0}, 8);
    expectOnce(*list, "command list");
    auto store = bench.SendDeviceControl(h, IOCTL_STORE_CMDS_FOR_READ, Bytes{4, 0}, 0);
    expectOnce(*store, "stored list");
    auto read = bench.SendRead(h, 4);
    expectOnce(*read, "read");
    bench.Close(h);
    bench.Stop(card);
  }
  bench.SurpriseRemoval(card);
  bench.Remove(card);
}

TEST(PoolFailure, EveryAllocationSiteInTurnLeavesNothingBehind) {
  long baseline = kernel::bench::LiveAllocations();
  unsigned sites = 0;
  for (unsigned n = 1; n < 10000; ++n) {
    kernel::bench::ClearKernelFaults();
    kernel::bench::FailNthAllocation(n);
    std::vector<std::string> faults;
    DriveOneLife(faults);
    bool happened = kernel::bench::PlannedFailureHappened();
    kernel::bench::ResetPoolFailures();
    EXPECT_THAT(faults, ::testing::IsEmpty()) << "allocation " << n << " failing";
    EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty()) << "allocation " << n;
    EXPECT_EQ(kernel::bench::LiveAllocations(), baseline) << "leak with allocation " << n << " failing";
    EXPECT_EQ(kernel::bench::LiveMappings(), 0);
    if (!happened) break;  // the life made fewer than n allocations: every site was failed
    ++sites;
  }
  RecordProperty("allocation_sites", static_cast<int>(sites));
  // The device with its extension, the timer, the interface link name, the status block, per
  // start round at least.
  EXPECT_GE(sites, 4u);
}

}  // namespace
}  // namespace drivertest
