// The debug log: the formatter as a table of conversions, and the channel as the outside log
// device sees it (records, start and end, an absent device with its retries and give-up).
#include <cstdarg>
#include <functional>

#include "DriverBench.h"
#include "driver/DebugPrint.h"

namespace drivertest {
namespace {

using kernel::bench::TheLogDevice;

// Runs a format through the driver's va_list formatter and returns the text. Each call also checks
// that the eight bytes past DEBUGPRINT_BUFFER keep their fill and that the returned count is the
// length of the text without its terminator. Arguments travel as C varargs, so 64-bit conversions
// (%D, %l, %L) need 64-bit values.
std::string Format(const char* format, ...) {
  char buffer[DEBUGPRINT_BUFFER + 8];
  // The fill is non-zero, so a missing terminator shows up as a length that differs from n.
  std::memset(buffer, 0x7E, sizeof buffer);
  va_list args;
  va_start(args, format);
  ULONG n = DebugPrintFormatV(buffer, DEBUGPRINT_BUFFER, format, args);
  va_end(args);
  for (size_t i = DEBUGPRINT_BUFFER; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x7E) << format;
  EXPECT_EQ(n, std::strlen(buffer)) << format;
  return buffer;
}

// A request with one stack location of the given functions.
struct FakeRequest {
  IRP irp{};
  IO_STACK_LOCATION stack{};
  // The IRP points at the stack location inside the same object. A copy would still point at the
  // original's, so use it in place.
  FakeRequest(UCHAR major, UCHAR minor) {
    stack.MajorFunction = major;
    stack.MinorFunction = minor;
    irp.Tail.Overlay.CurrentStackLocation = &stack;
  }
};

TEST(DebugPrintFormat, Conversions) {
  char16_t wide[] = u"Wide\u0141";
  // Length counts bytes: 6 bytes are three UTF-16 characters, so %T must stop after "Cou" though
  // more text follows.
  UNICODE_STRING counted{6, 8, const_cast<PWSTR>(u"CountedXX")};
  EXPECT_EQ(Format("a%cb%Cc", 'X', 'Y'), "aXbYc");
  EXPECT_EQ(Format("%d %i %d", -42, 7, INT32_MIN), "-42 7 -2147483648");
  EXPECT_EQ(Format("%u", 0xFFFFFFFFu), "4294967295");
  EXPECT_EQ(Format("%D", (long long)INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Format("%x %x %x", 0u, 0xABCu, 0xDEADBEEFu), "0 ABC DEADBEEF");
  // A hex width pads with zeros or keeps the lowest digits, and never gives more than the type's
  // eight: 0x1234 at width 2 is "34", 5 at width 12 is "00000005".
  EXPECT_EQ(Format("%4x|%2x|%12x", 0xAu, 0x1234u, 0x5u), "000A|34|00000005");
  // A star takes its width from the argument before the value; a negative one counts as no width.
  EXPECT_EQ(Format("%*x|%*x", 3, 0xFu, -5, 0x1Fu), "00F|1F");
  EXPECT_EQ(Format("%L", 0x0123456789ABCDEFull), "0123456789ABCDEF");
  EXPECT_EQ(Format("%10l|%4l|%20L", 0x0123456789ABCDEFull, 0x0123456789ABCDEFull,
                   0x0123456789ABCDEFull),
            "6789ABCDEF|CDEF|0123456789ABCDEF");
  // For strings the width is a maximum, with no padding, and a null pointer prints as nothing.
  EXPECT_EQ(Format("%s|%3s|%*s|%s", "text", "abcdef", 2, "xyz", (const char*)nullptr), "text|abc|xy|");
  // U+0141 keeps its low byte 0x41, which is 'A'.
  EXPECT_EQ(Format("%S|%4S", wide, wide), "WideA|Wide");  // narrowed to 8 bits
  EXPECT_EQ(Format("%T", &counted), "Cou");
  // A width cannot begin with 0, so %0d prints "0d" and the argument 5 is not used.
  EXPECT_EQ(Format("100%% %q %0d", 5), "100% q 0d");  // other characters stand for themselves
  // A format that ends inside a conversion drops the unfinished part, with or without width
  // digits.
  EXPECT_EQ(Format("end %"), "end ");
  EXPECT_EQ(Format("end %12"), "end ");
}

TEST(DebugPrintFormat, RequestsByName) {
  // Major and minor codes go in as numbers, so that rows can hold ones without a name, which print
  // in hex. The state is an int because it serves both power enumerations and may lie outside
  // them, as 9 does.
  struct Case {
    UCHAR major, minor;
    POWER_STATE_TYPE type;
    int state;
    const char* text;
  } cases[] = {
      {IRP_MJ_PNP, IRP_MN_START_DEVICE, SystemPowerState, 0, "IRP_MJ_PNP IRP_MN_START_DEVICE"},
      {IRP_MJ_PNP, 14, SystemPowerState, 0, "IRP_MJ_PNP Nowt"},
      {IRP_MJ_PNP, 24, SystemPowerState, 0, "IRP_MJ_PNP IRP_MN_QUERY_LEGACY_BUS_INFORMATION"},
      {IRP_MJ_PNP, 25, SystemPowerState, 0, "IRP_MJ_PNP IRP_MN_0x19"},
      {IRP_MJ_POWER, IRP_MN_SET_POWER, SystemPowerState, PowerSystemHibernate,
       "IRP_MJ_POWER IRP_MN_SET_POWER PowerSystemHibernate"},
      {IRP_MJ_POWER, IRP_MN_QUERY_POWER, DevicePowerState, PowerDeviceD3,
       "IRP_MJ_POWER IRP_MN_QUERY_POWER PowerDeviceD3"},
      {IRP_MJ_POWER, IRP_MN_QUERY_POWER, DevicePowerState, 9,
       "IRP_MJ_POWER IRP_MN_QUERY_POWER PowerDevice0x9"},
      {IRP_MJ_POWER, IRP_MN_WAIT_WAKE, SystemPowerState, 1, "IRP_MJ_POWER IRP_MN_WAIT_WAKE"},
      {IRP_MJ_SYSTEM_CONTROL, 9, SystemPowerState, 0, "IRP_MJ_SYSTEM_CONTROL IRP_MN_EXECUTE_METHOD"},
      {IRP_MJ_READ, 3, SystemPowerState, 0, "IRP_MJ_READ"},
      {28, 0, SystemPowerState, 0, "IRP_MJ_0x1C"},
  };
  for (const Case& c : cases) {
    FakeRequest r(c.major, c.minor);
    r.stack.Parameters.Power.Type = c.type;
    // The type decides which member of the state union is filled, just as it decides which names
    // the formatter uses.
    if (c.type == SystemPowerState) r.stack.Parameters.Power.State.SystemState = SYSTEM_POWER_STATE(c.state);
    else r.stack.Parameters.Power.State.DeviceState = DEVICE_POWER_STATE(c.state);
    EXPECT_EQ(Format("%I", &r.irp), c.text);
  }
}

TEST(DebugPrintFormat, CutAtNinetyNineCharacters) {
  std::string longText(150, 'z');
  EXPECT_EQ(Format("%s", longText.c_str()), std::string(99, 'z'));
  // "ab" leaves room for 97 of the 150 letters, and the conversion after them adds nothing.
  EXPECT_EQ(Format("ab%s%x", longText.c_str(), 0x1234u), "ab" + std::string(97, 'z'));
  // Eight digits for the 32-bit value and sixteen for the 64-bit one make 24.
  EXPECT_EQ(Format("%999x%999l", 1u, 2ull).size(), 24u);  // widths beyond the digits are cut
  char tiny[1] = {'x'};
  EXPECT_EQ(DebugPrintFormat(tiny, 1, "abc", nullptr, nullptr), 0u);  // takes no argument
  EXPECT_EQ(tiny[0], 0);
}

// ---- the channel ---------------------------------------------------------------------------

class DebugPrintChannelTest : public DriverTest {
 protected:
  // The log device is set up before the base fixture loads the driver, because loading starts the
  // channel. Clearing it afterwards could lose the start record that tests look for.
  void SetUp() override {
    TheLogDevice().SetPresent(present_);
    TheLogDevice().Clear();
    DriverTest::SetUp();
  }
  // The driver goes first, while the test's own settings still hold; then the settings shared by
  // all tests return to their defaults.
  void TearDown() override {
    DriverTest::TearDown();
    kernel::bench::SetWaitTimeDivisor(1);
    TheLogDevice().SetPresent(true);
  }
  // Polls about once a millisecond in real time, which the wait divisor does not shorten, and
  // gives up after 10000 tries so that a record that never comes fails the test instead of hanging
  // it.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 10000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Read in SetUp, so a derived fixture has to change it in its constructor.
  bool present_ = true;
};

TEST_F(DebugPrintChannelTest, RecordsCarryTimeNameAndMessageFromStartToEnd) {
  DebugPrint("before");
  Card& card = Plugged();
  DebugPrint("value %d of %s", 12, "card");
  bench_.reset();  // unload: the channel stops
  DebugPrint("after %d", 1);
  DebugPrintSend("after");
  auto entries = TheLogDevice().Entries();
  ASSERT_GE(entries.size(), 3u) << TheLogDevice().Opens() << " " << TheLogDevice().OpenAttempts();
  EXPECT_EQ(entries.front().message, "DebugPrint logging started");
  EXPECT_EQ(entries.back().message, "DebugPrint logging ended");
  std::vector<std::string> messages = TheLogDevice().Messages();
  EXPECT_THAT(messages, ::testing::Contains("value 12 of card"));
  EXPECT_THAT(messages, ::testing::Contains("PnP IRP_MJ_PNP IRP_MN_START_DEVICE"));
  EXPECT_THAT(messages, ::testing::Not(::testing::Contains(::testing::HasSubstr("after"))));
  for (const auto& e : entries) {
    EXPECT_TRUE(e.wellFormed);
    EXPECT_EQ(e.driver, "Dravo free");
    EXPECT_GE(e.year, 2024);
    EXPECT_TRUE(e.month >= 1 && e.month <= 12 && e.weekday >= 0 && e.weekday <= 6);
  }
  EXPECT_EQ(TheLogDevice().Opens(), 1);
  (void)card;
  bench_ = std::make_unique<Bench>(DriverEntry);  // for the fixture's end
}

TEST_F(DebugPrintChannelTest, RecordsAreWrittenOnceASecond) {
  kernel::bench::SetWaitTimeDivisor(100);
  DebugPrint("soon %x", 0xBEEFu);
  // The driver is still loaded here, so the record must arrive without the stop writing it out.
  EXPECT_TRUE(WaitFor([] {
    auto m = TheLogDevice().Messages();
    return std::find(m.begin(), m.end(), "soon BEEF") != m.end();
  }));
}

class AbsentLogDeviceTest : public DebugPrintChannelTest {
 protected:
  AbsentLogDeviceTest() { present_ = false; }
};

TEST_F(AbsentLogDeviceTest, RetriesEveryTwentySecondsAndTakesWhatWasQueued) {
  kernel::bench::SetWaitTimeDivisor(1000);
  DebugPrint("queued while absent");
  // A second attempt proves that the channel retried while the device was still away.
  ASSERT_TRUE(WaitFor([] { return TheLogDevice().OpenAttempts() >= 2; }));
  TheLogDevice().SetPresent(true);
  ASSERT_TRUE(WaitFor([] { return TheLogDevice().Opens() == 1; }));
  ASSERT_TRUE(WaitFor([] { return TheLogDevice().Records().size() >= 2; }));
  ASSERT_TRUE(WaitFor([] {
    auto m = TheLogDevice().Messages();
    return std::find(m.begin(), m.end(), "queued while absent") != m.end();
  }));
  EXPECT_EQ(TheLogDevice().Messages()[0], "DebugPrint logging started");
}

TEST_F(AbsentLogDeviceTest, GivesUpAfterThreeHundredSeconds) {
  kernel::bench::SetWaitTimeDivisor(1000);
  DebugPrint("never written");
  // Tries at 0, 20, ... 280 s; then it gives up and drops what was queued.
  ASSERT_TRUE(WaitFor([] { return TheLogDevice().OpenAttempts() >= 15; }));
  // At this divisor 500 ms stand for 500 s, well past the give-up, and the later 100 ms would hold
  // five more retries.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  TheLogDevice().SetPresent(true);
  DebugPrint("after giving up");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(TheLogDevice().OpenAttempts(), 15);
  EXPECT_EQ(TheLogDevice().Opens(), 0);
  EXPECT_EQ(kernel::bench::LiveAllocations(), baseline_ + 2)
      << "every queued record freed; the name copy and the thread object wait for the stop";
}

// While the log device is away the queue fills up to DEBUGPRINT_QUEUE_LIMIT records; past it the
// newest messages are dropped, and once the device has taken the queue the next message comes
// after one line that counts them.
TEST_F(AbsentLogDeviceTest, TheQueueHoldsItsLimitAndCountsWhatItDropped) {
  static_assert(DEBUGPRINT_QUEUE_LIMIT == 512);
  // One record short of the limit, exactly full, one too many and many too many.
  for (int pastTheLimit : {-1, 0, 1, 40}) {
    SCOPED_TRACE(pastTheLimit);
    // The earlier round left its channel with an open device. Waits return to full length before
    // the new channel starts, so that it cannot give up and free its queue while the loop below
    // fills it.
    if (pastTheLimit != -1) {  // a fresh channel, the device away again
      bench_.reset();
      TheLogDevice().SetPresent(false);
      TheLogDevice().Clear();
      kernel::bench::SetWaitTimeDivisor(1);
      bench_ = std::make_unique<Bench>(DriverEntry);
    }
    const LONG before = DebugPrintQueuedRecords();  // what the start logged
    // With 3 records from the start and 1 past the limit, 510 are sent, 509 kept and 1 dropped,
    // and the queue holds 512.
    const int sent = DEBUGPRINT_QUEUE_LIMIT - before + pastTheLimit;
    for (int i = 0; i < sent; ++i) DebugPrint("message %d", i);
    const int kept = std::min(sent, DEBUGPRINT_QUEUE_LIMIT - before);
    const int dropped = sent - kept;
    EXPECT_EQ(DebugPrintQueuedRecords(), before + kept);

    kernel::bench::SetWaitTimeDivisor(1000);
    TheLogDevice().SetPresent(true);
    // The queue must be empty first, or "after" could be dropped as well.
    ASSERT_TRUE(WaitFor([] { return DebugPrintQueuedRecords() == 0; }));
    DebugPrint("after");
    ASSERT_TRUE(WaitFor([] {
      auto m = TheLogDevice().Messages();
      return !m.empty() && m.back() == "after";
    }));
    std::vector<std::string> messages = TheLogDevice().Messages();
    // The start's own messages are taken from the log as they are; only what follows them is
    // checked word for word.
    std::vector<std::string> expected(messages.begin(), messages.begin() + before);
    for (int i = 0; i < kept; ++i) expected.push_back("message " + std::to_string(i));
    if (dropped > 0) expected.push_back("DebugPrint: " + std::to_string(dropped) + " messages dropped");
    expected.push_back("after");
    EXPECT_EQ(messages, expected);
  }
}

TEST_F(AbsentLogDeviceTest, StopFreesWhatWasQueuedMeanwhile) {
  for (int i = 0; i < 20; ++i) DebugPrint("message %d", i);
  // Shows that blocks really are held at this point, so the check at the end has something to
  // prove.
  EXPECT_GT(kernel::bench::LiveAllocations(), baseline_);
  // The fixture's end stops the channel and checks that no block is left.
}

}  // namespace
}  // namespace drivertest
