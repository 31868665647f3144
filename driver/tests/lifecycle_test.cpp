// The life cycle of a card's device as the PnP manager drives it: add, start with resources,
// query and cancel stop and remove, stop, surprise removal, removal, and the usage lock.
#include "DriverBench.h"

namespace drivertest {
namespace {

using LifeCycle = DriverTest;

// Adds and starts the card in separate steps, so that the state between the two can be checked:
// registered in the card table, but with no interface that a program could open.
TEST_F(LifeCycle, StartMapsTheRegistersAndEnablesTheInterface) {
  Card& card = B().AddCard();
  ASSERT_EQ(B().AddDevice(card), STATUS_SUCCESS);
  EXPECT_TRUE(B().EnabledInterfaces(InterfaceGuid()).empty()) << "enabled before start";
  EXPECT_EQ(CardCount, 1);

  ASSERT_EQ(B().Start(card), STATUS_SUCCESS);
  PDRAVO_DEVICE_EXTENSION dx = Dx(card);
  // The expected values come from the card's own configuration, so these checks show that each
  // start resource reached the right field of the extension.
  EXPECT_EQ(dx->CardRegBaseAddr, card.Registers().Base());
  EXPECT_EQ(dx->registerLength, card.Config().memoryLength);
  EXPECT_TRUE(FlagIsSet(&dx->started));
  EXPECT_FALSE(FlagIsSet(&dx->ioDisabled));
  EXPECT_EQ(dx->interruptVector, card.Config().vector);
  EXPECT_EQ(dx->interruptMode, LevelSensitive);
  EXPECT_TRUE(dx->portFound);
  EXPECT_EQ(dx->portStart.QuadPart, card.PortBase());
  EXPECT_EQ(dx->portLength, card.Config().portLength);
  // Fatal on a mismatch, because the next line indexes the first element.
  ASSERT_EQ(B().EnabledInterfaces(InterfaceGuid()).size(), 1u);
  std::u16string link = B().EnabledInterfaces(InterfaceGuid())[0];
  EXPECT_NE(link.find(u"{b86cd22a-df71-4e3e-93ba-c56228a4a1dc}"), std::u16string::npos);

  NTSTATUS status;
  // Opens by interface GUID and index, the way a program finds the device, and then sends a
  // request to show that the handle works.
  Handle h = B().Open(InterfaceGuid(), 0, &status);
  ASSERT_EQ(status, STATUS_SUCCESS);
  EXPECT_EQ(StatusBlock(h).status, STATUS_SUCCESS);
  B().Close(h);
}

// A repeated start must not map the registers again or count the card twice: the base address
// stays the same, one mapping is live and both counters remain at 1.
TEST_F(LifeCycle, ASecondStartChangesNothingAndSucceeds) {
  Card& card = Plugged();
  PUCHAR base = Dx(card)->CardRegBaseAddr;
  ASSERT_EQ(B().Start(card), STATUS_SUCCESS);
  EXPECT_EQ(Dx(card)->CardRegBaseAddr, base);
  EXPECT_EQ(kernel::bench::LiveMappings(), 1);
  EXPECT_EQ(CardCount, 1);
  EXPECT_EQ(StartedCardCount, 1);
  EXPECT_EQ(B().EnabledInterfaces(InterfaceGuid()).size(), 1u);
}

TEST_F(LifeCycle, ALatchedInterruptIsRecordedAsLatched) {
  CardConfig config;
  config.latched = true;
  Card& card = Plugged(config);
  EXPECT_EQ(Dx(card)->interruptMode, Latched);
}

// The flag is checked right after Plugged with no wait here, so the test relies on the start
// itself having waited for the bus.
TEST_F(LifeCycle, TheBusCompletingTheStartLaterIsWaitedFor) {
  CardConfig config;
  config.completeStartLater = true;
  Card& card = Plugged(config);
  EXPECT_TRUE(FlagIsSet(&Dx(card)->started));
}

// One way to make a start fail. The configure member is a plain function pointer, so the lambdas
// in the table can't capture anything; the name becomes part of the test's name and must be unique
// and alphanumeric.
struct FailedStart {
  const char* name;
  void (*configure)(CardConfig&);
  NTSTATUS status;
};

class StartFailure : public DriverTest, public ::testing::WithParamInterface<FailedStart> {};

// Whichever step fails, the device must end up as if it had not been started: no mapping left
// behind, no interface enabled and opens refused. AddDevice has to succeed first, so that the
// failure belongs to the start alone.
TEST_P(StartFailure, LeavesTheDeviceStoppedWithIoDisabled) {
  CardConfig config;
  GetParam().configure(config);
  Card& card = B().AddCard(config);
  ASSERT_EQ(B().AddDevice(card), STATUS_SUCCESS);
  EXPECT_EQ(B().Start(card), GetParam().status);
  PDRAVO_DEVICE_EXTENSION dx = Dx(card);
  EXPECT_FALSE(FlagIsSet(&dx->started));
  EXPECT_TRUE(FlagIsSet(&dx->ioDisabled));
  EXPECT_EQ(kernel::bench::LiveMappings(), 0);
  EXPECT_TRUE(B().EnabledInterfaces(InterfaceGuid()).empty());
  NTSTATUS status;
  EXPECT_FALSE(B().OpenCard(card, &status));
  EXPECT_EQ(status, STATUS_DEVICE_NOT_CONNECTED);
}

// The expected status tells the failing step: unusable resources give a configuration error, a
// failed mapping gives STATUS_NO_MEMORY, and the bus's own refusal comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailure,
    ::testing::Values(
        FailedStart{"NoTranslatedResources", [](CardConfig& c) { c.noTranslatedResources = true; },
                    STATUS_DEVICE_CONFIGURATION_ERROR},
        FailedStart{"NoMemoryRange", [](CardConfig& c) { c.hasMemory = false; },
                    STATUS_DEVICE_CONFIGURATION_ERROR},
        FailedStart{"MappingFails", [](CardConfig& c) { c.failMapping = true; }, STATUS_NO_MEMORY},
        FailedStart{"BusRefusesTheStart", [](CardConfig& c) { c.startStatus = STATUS_UNSUCCESSFUL; },
                    STATUS_UNSUCCESSFUL}),
    [](const auto& info) { return info.param.name; });

// Unlike query-remove, query-stop is not blocked by an open handle. The handle outlives the pause:
// the same one is refused while paused and works again after the cancel.
TEST_F(LifeCycle, QueryStopSucceedsWithOpenHandlesAndCancelResumesIo) {
  Card& card = Plugged();
  Handle& h = Open(card);
  ASSERT_EQ(B().QueryStop(card), STATUS_SUCCESS);
  EXPECT_TRUE(FlagIsSet(&Dx(card)->paused));
  EXPECT_EQ(StatusBlock(h).status, STATUS_DEVICE_NOT_CONNECTED);
  NTSTATUS status;
  EXPECT_FALSE(B().OpenCard(card, &status));
  EXPECT_EQ(status, STATUS_DEVICE_NOT_CONNECTED);

  ASSERT_EQ(B().CancelStop(card), STATUS_SUCCESS);
  EXPECT_FALSE(FlagIsSet(&Dx(card)->paused));
  EXPECT_EQ(StatusBlock(h).status, STATUS_SUCCESS);
}

// Two handles are opened to show that the driver goes by how many are open: closing the first is
// not enough, and only after the second close is the removal agreed to.
TEST_F(LifeCycle, QueryRemoveIsRefusedWhileAHandleIsOpen) {
  Card& card = Plugged();
  Handle& first = Open(card);
  Handle& second = Open(card);
  EXPECT_EQ(B().QueryRemove(card), STATUS_UNSUCCESSFUL);
  // The refusal must not leave I/O disabled, or the remaining handles would stop working although
  // the device stays.
  EXPECT_EQ(StatusBlock(first).status, STATUS_SUCCESS) << "a refused query-remove changes nothing";
  B().Close(first);
  EXPECT_EQ(B().QueryRemove(card), STATUS_UNSUCCESSFUL) << "one handle is still open";
  B().Close(second);
  ASSERT_EQ(B().QueryRemove(card), STATUS_SUCCESS);
  EXPECT_TRUE(FlagIsSet(&Dx(card)->ioDisabled));
  ASSERT_EQ(B().CancelRemove(card), STATUS_SUCCESS);
  EXPECT_FALSE(FlagIsSet(&Dx(card)->ioDisabled));
}

TEST_F(LifeCycle, AStopWaitsUntilTheHolderOfTheUsageLockReleasesIt) {
  Card& card = Plugged();
  Handle& h = Open(card);
  PDRAVO_DEVICE_EXTENSION dx = Dx(card);
  // The test thread holds the usage lock in place of a real request.
  ASSERT_TRUE(LockDevice(dx));  // a request in progress

  // Sent without waiting for it: the stop blocks until the usage count drops, and this thread is
  // the one that must drop it, so a synchronous call would hang here.
  auto stop = B().SendPnp(card, IRP_MN_STOP_DEVICE);
  // Makes sure that the stop has reached its wait; otherwise the checks below could run before the
  // device is marked as stopping.
  ASSERT_TRUE(SomeoneWaitsOn(&dx->StoppingEvent));
  EXPECT_FALSE(stop->Done());
  EXPECT_TRUE(FlagIsSet(&dx->started)) << "stopped under a request";

  // Requests arriving meanwhile are refused.
  EXPECT_EQ(StatusBlock(h).status, STATUS_DEVICE_NOT_CONNECTED);
  // PnP requests are refused with another status than device controls get.
  EXPECT_EQ(B().Pnp(card, IRP_MN_QUERY_CAPABILITIES), STATUS_DELETE_PENDING);
  // Neither refused request may let the stop go on while the lock is still held.
  EXPECT_FALSE(stop->Done());

  UnlockDevice(dx);
  ASSERT_TRUE(stop->Wait());
  EXPECT_EQ(stop->Status(), STATUS_SUCCESS);
  EXPECT_FALSE(FlagIsSet(&dx->started));
  EXPECT_EQ(kernel::bench::LiveMappings(), 0);
  EXPECT_EQ(Usage(dx), 1) << "the reference held since creation is back";
}

// LockDevice on a stopping device: refused, and when its own reference was the last one it must
// wake the stop that waits for the count to reach zero.
struct RefusedLock {
  LONG usageBefore;
  LONG signalled;
};

// Works on a bare extension without a card or bench, as LockDevice is given only the fields set
// here.
class RefusedLockWakesTheStop : public ::testing::TestWithParam<RefusedLock> {};

TEST_P(RefusedLockWakesTheStop, OnlyWhenItWasTheLastHolder) {
  DRAVO_DEVICE_EXTENSION dx{};
  // A notification event stays signalled until it is reset, so its state can still be read after
  // the call.
  KeInitializeEvent(&dx.StoppingEvent, NotificationEvent, FALSE);
  dx.usageCount = GetParam().usageBefore;
  dx.stopping = 1;
  EXPECT_FALSE(LockDevice(&dx));
  // The refused call must give back what it took. From 0 the count goes to 1 and back to 0, which
  // sets the event; from 1 it goes to 2 and back to 1, and the event stays clear because another
  // holder remains.
  EXPECT_EQ(dx.usageCount, GetParam().usageBefore);
  EXPECT_EQ(KeReadStateEvent(&dx.StoppingEvent), GetParam().signalled);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedLockWakesTheStop,
                         ::testing::Values(RefusedLock{0, 1}, RefusedLock{1, 0}));

// Surprise removal already releases the mapping while the handle is still open. The handle then
// gets refusals and is closed before the final remove.
TEST_F(LifeCycle, SurpriseRemovalThenRemoval) {
  Card& card = Plugged();
  Handle& h = Open(card);
  ASSERT_EQ(B().SurpriseRemoval(card), STATUS_SUCCESS);
  EXPECT_FALSE(FlagIsSet(&Dx(card)->started));
  EXPECT_EQ(kernel::bench::LiveMappings(), 0);
  EXPECT_EQ(StatusBlock(h).status, STATUS_DEVICE_NOT_CONNECTED);
  B().Close(h);

  ASSERT_EQ(B().Remove(card), STATUS_SUCCESS);
  // The extension is gone from here on, so Dx must not be used for this card any more.
  EXPECT_EQ(card.Extension(), nullptr);
  EXPECT_TRUE(B().EnabledInterfaces(InterfaceGuid()).empty());
  EXPECT_EQ(CardCount, 0);
  // The status block memory goes with the last registered card; with another card left, it stays.
  EXPECT_EQ(CardStatusBlockMemory, nullptr);
}

// The remove arrives with no stop or surprise removal before it, so the remove path itself must
// release the mapping and take the card out of the table.
TEST_F(LifeCycle, RemovalOfAStartedDeviceStopsItFirst) {
  Card& card = Plugged();
  ASSERT_EQ(B().Remove(card), STATUS_SUCCESS);
  EXPECT_EQ(card.Extension(), nullptr);
  EXPECT_EQ(kernel::bench::LiveMappings(), 0);
  EXPECT_EQ(CardCount, 0);
}

TEST_F(LifeCycle, StopAndStartAgain) {
  Card& card = Plugged();
  Handle& h = Open(card);
  ASSERT_EQ(B().Stop(card), STATUS_SUCCESS);
  EXPECT_EQ(kernel::bench::LiveMappings(), 0);
  EXPECT_EQ(StatusBlock(h).status, STATUS_DEVICE_NOT_CONNECTED);
  // A stop takes the card out of the table, and the next start has to register it again.
  EXPECT_EQ(CardCount, 0);

  ASSERT_EQ(B().Start(card), STATUS_SUCCESS);
  EXPECT_EQ(kernel::bench::LiveMappings(), 1);
  EXPECT_EQ(CardCount, 1) << "the restarted card is back in the table";
  EXPECT_EQ(CardTable[0], Dx(card));
  // Uses the handle opened before the stop: it stays valid across the restart.
  Result r = StatusBlock(h);
  EXPECT_EQ(r.status, STATUS_SUCCESS);
  EXPECT_EQ(r.output, Bytes(40, 0));
}

// The index in the extension counts from 1 and the table from 0. When the first card leaves, the
// second moves from slot 1 to slot 0 and its index drops from 2 to 1.
TEST_F(LifeCycle, CardsAreCountedInRegistrationOrderAndLeaveTheTableDense) {
  Card& first = Plugged();
  Card& second = Plugged();
  EXPECT_EQ(CardCount, 2);
  EXPECT_EQ(B().EnabledInterfaces(InterfaceGuid()).size(), 2u);
  EXPECT_EQ(Dx(first)->cardIndex, 1);
  EXPECT_EQ(Dx(second)->cardIndex, 2);
  ASSERT_EQ(B().Remove(first), STATUS_SUCCESS);
  EXPECT_EQ(CardCount, 1);
  EXPECT_EQ(CardTable[0], Dx(second));
  EXPECT_EQ(Dx(second)->cardIndex, 1);
  EXPECT_NE(CardStatusBlockMemory, nullptr) << "a card is still registered";
}

TEST_F(LifeCycle, PowerAndOtherRequestsPassToTheBus) {
  Card& card = B().AddCard();
  ASSERT_EQ(B().AddDevice(card), STATUS_SUCCESS);
  EXPECT_EQ(B().SystemControl(card), STATUS_DEVICE_NOT_CONNECTED) << "I/O disabled before start";
  ASSERT_EQ(B().Start(card), STATUS_SUCCESS);

  EXPECT_EQ(B().Power(card, IRP_MN_SET_POWER), STATUS_SUCCESS);
  // The same request got STATUS_DEVICE_NOT_CONNECTED from the driver before the start, so the
  // different status shows that it now goes further down.
  EXPECT_EQ(B().SystemControl(card), STATUS_NOT_SUPPORTED) << "answered by the bus";
  EXPECT_EQ(B().Pnp(card, IRP_MN_QUERY_CAPABILITIES), STATUS_NOT_SUPPORTED);
  // The card's record of what reached the bus proves that the requests were passed on and not
  // answered by the driver.
  auto seen = card.BusRequests();
  using Seen = std::pair<int, int>;
  EXPECT_THAT(seen, ::testing::Contains(Seen{IRP_MJ_POWER, IRP_MN_SET_POWER}));
  EXPECT_THAT(seen, ::testing::Contains(Seen{IRP_MJ_SYSTEM_CONTROL, IRP_MN_QUERY_ALL_DATA}));
  EXPECT_THAT(seen, ::testing::Contains(Seen{IRP_MJ_PNP, IRP_MN_QUERY_CAPABILITIES}));
  // Requests passed to the bus must release the usage lock too, or a later stop would wait for
  // them without end.
  EXPECT_EQ(Usage(Dx(card)), 1);
}

}  // namespace
}  // namespace drivertest
