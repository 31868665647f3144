// The bench that drives a driver as the system would: it loads the driver, plugs cards into a PCI
// bus (each a bus device with register memory, an interrupt and a port range), plays the PnP
// manager (add, start with resources, query and cancel stop and remove, stop, surprise removal,
// remove) and the I/O manager (open a handle on a device interface, cleanup, close, read, write,
// device control with system buffers, cancel), runs the I/O timers a second at a time, drains the
// work queue, and stands in for the outside log device. Every call may come from any thread.
// It also holds the pool's fault injection and counters.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/Wdm.h"

namespace kernel::bench {

// ---- pool ------------------------------------------------------------------------------------
// Every pool allocation (ExAllocatePool*, and what the kernel allocates for a driver: device
// objects with their extension, interface link names, I/O timers, interrupt objects, system
// threads) counts as one allocation and may be made to fail.

// Clears the failure plan and the allocation count (the live count is kept).
void ResetPoolFailures();
// Makes the n-th allocation from now (1-based) fail; 0 fails none.
void FailNthAllocation(unsigned n);
// Allocations attempted since the last reset.
unsigned AllocationCount();
// Whether the planned failure has happened.
bool PlannedFailureHappened();
// Pool blocks allocated and not yet freed.
long LiveAllocations();

// ---- register memory -----------------------------------------------------------------------

// The register memory of a card as the driver sees it through its mapping. The default keeps
// plain bytes; a card model overrides the accesses to give registers their behaviour. Offsets are
// checked by the caller (the kernel passes only offsets inside the space).
class RegisterSpace {
 public:
  explicit RegisterSpace(ULONG length);
  virtual ~RegisterSpace();
  RegisterSpace(const RegisterSpace&) = delete;
  RegisterSpace& operator=(const RegisterSpace&) = delete;

  ULONG Length() const { return length_; }
  virtual UCHAR Read8(ULONG offset);
  virtual void Write8(ULONG offset, UCHAR value);
  virtual ULONG Read32(ULONG offset);
  virtual void Write32(ULONG offset, ULONG value);
  // The memory the mapping points into (the driver's addresses are offsets from it).
  UCHAR* Base() { return bytes_.get(); }

 protected:
  // Plain access to the kept bytes, atomic so that several threads may touch a register.
  UCHAR Peek8(ULONG offset) const;
  void Poke8(ULONG offset, UCHAR value);
  ULONG Peek32(ULONG offset) const;
  void Poke32(ULONG offset, ULONG value);

 private:
  ULONG length_;
  std::unique_ptr<UCHAR[]> bytes_;
};

// I/O ports of a card: one byte each, plain storage; a card model may override.
class PortSpace {
 public:
  explicit PortSpace(ULONG length);
  virtual ~PortSpace();
  ULONG Length() const { return length_; }
  virtual UCHAR Read(ULONG offset);
  virtual void Write(ULONG offset, UCHAR value);

 private:
  ULONG length_;
  std::unique_ptr<std::atomic<UCHAR>[]> bytes_;
};

// ---- cards on the PCI bus ------------------------------------------------------------------

struct CardConfig {
  ULONG memoryLength = 0x200;     // register memory in bytes
  bool hasMemory = true;          // the start resources hold the memory range
  bool hasInterrupt = true;       // ... the interrupt
  bool hasPort = true;            // ... the port range
  bool noTranslatedResources = false;  // the start carries no translated list
  bool latched = false;           // interrupt mode
  ULONG vector = 0x50;
  ULONG level = 5;
  KAFFINITY affinity = 1;
  ULONG portLength = 16;
  bool completeStartLater = false;  // the bus completes the start from another thread
  NTSTATUS startStatus = STATUS_SUCCESS;  // the bus's answer to a start
  bool failMapping = false;       // mapping the register memory fails
  bool failInterruptConnect = false;  // connecting the interrupt fails
};

class Bench;

// A card plugged into the bus: its bus device, register memory and ports.
class Card {
 public:
  PDEVICE_OBJECT Pdo() const { return pdo_; }
  // The top of the card's device stack (the driver's device once added), or the bus device.
  PDEVICE_OBJECT TopDevice() const;
  // The driver's device extension, null before add-device or after removal.
  PVOID Extension() const;
  RegisterSpace& Registers() { return *registers_; }
  PortSpace& Ports() { return *ports_; }
  const CardConfig& Config() const { return config_; }
  PHYSICAL_ADDRESS MemoryAddress() const { return memoryAddress_; }
  ULONG PortBase() const { return portBase_; }
  // PnP and power requests the bus device has received, by major and minor function.
  std::vector<std::pair<int, int>> BusRequests() const;
  bool Removed() const { return removed_.load(); }
  // Fires the card's interrupt: runs the connected service routine under the interrupt lock;
  // returns whether it claimed the interrupt (false when nothing is connected).
  bool RaiseInterrupt();

 private:
  friend class Bench;
  friend struct BusDriver;
  Card(Bench& bench, CardConfig config, std::unique_ptr<RegisterSpace> registers);
  Bench& bench_;
  CardConfig config_;
  PDEVICE_OBJECT pdo_ = nullptr;
  std::unique_ptr<RegisterSpace> registers_;
  std::unique_ptr<PortSpace> ports_;
  PHYSICAL_ADDRESS memoryAddress_{};
  ULONG portBase_ = 0;
  std::atomic<bool> removed_{false};
  mutable std::mutex mutex_;  // protects the field below
  std::vector<std::pair<int, int>> busRequests_;
};

// ---- requests from the I/O manager ---------------------------------------------------------

struct Handle {
  FILE_OBJECT* file = nullptr;
  explicit operator bool() const { return file != nullptr; }
};

// One request sent to a driver. Its IRP, system buffer and completion record live as long as
// the Request or, when the Request is dropped first, until the driver completes the IRP, so that
// a driver that still holds the IRP never writes into freed memory, whatever a test does.
class Request {
 public:
  ~Request();
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  // Whether the request has completed (exactly once).
  bool Done() const;
  // Waits until the request completes; false when it did not within the time (milliseconds), a
  // safety limit that only turns a hang into a failure.
  bool Wait(unsigned milliseconds = kSafetyMilliseconds);
  // Waits until the driver's start-I/O routine has taken the request and returned from it, or
  // the request has completed; false when neither happened within the time.
  bool WaitStarted(unsigned milliseconds = kSafetyMilliseconds);
  // Cancels the request as the I/O manager would (IoCancelIrp).
  bool Cancel();
  NTSTATUS Status() const;
  // The byte count the driver completed the IRP with (the caller sees it only on success or a
  // warning: see BytesReturned).
  ULONG_PTR Information() const;
  // The status the dispatch routine returned.
  NTSTATUS Returned() const;
  // The byte count the caller's call reports: Information, or 0 when the status is an error.
  ULONG_PTR BytesReturned() const;
  // How many times the request completed (must be 1).
  int Completions() const;
  // What the caller gets back: for buffered I/O the first Information bytes of the system
  // buffer, and nothing when the request failed (an error status), as the I/O manager copies
  // no output then.
  std::vector<UCHAR> Output() const;
  // The system buffer as the driver left it, whatever the status.
  std::vector<UCHAR> SystemBuffer() const;
  PIRP Irp() const;

  static constexpr unsigned kSafetyMilliseconds = 60000;
  struct State;  // shared between the Request and the IRP until it completes

 private:
  friend class Bench;
  Request();
  static NTSTATUS Completed(PDEVICE_OBJECT, PIRP, PVOID);
  static void CheckPendingMarked(const State& state);
  std::shared_ptr<State> state_;
  std::thread sender_;  // sends a request that may block in its dispatch routine
};

// A request as its caller sees it once it has completed: the status, the byte count the call
// reports (0 when the status is an error) and the output bytes copied back (none on an error).
struct Result {
  NTSTATUS status;
  ULONG_PTR information;
  std::vector<UCHAR> output;
};

// ---- the outside log device ----------------------------------------------------------------

// One record as a driver's log channel writes it: the time (UTC), the driver's name and the
// message; wellFormed is false when the record did not have that shape.
struct LogEntry {
  int year, month, day, hour, minute, second, milliseconds, weekday;
  std::string driver;
  std::string message;
  bool wellFormed;
};

// Records written to the log device, one per write.
class LogDevice {
 public:
  void SetPresent(bool present);
  bool Present() const;
  std::vector<std::vector<UCHAR>> Records() const;
  // The records read as time, driver name and message.
  std::vector<LogEntry> Entries() const;
  // The messages alone, oldest first.
  std::vector<std::string> Messages() const;
  // Successful opens, and every open tried (present or not).
  int Opens() const;
  int OpenAttempts() const;
  // Forgets the records and counts (the device stays as present as it was).
  void Clear();
  // Appends one record (the kernel's file write).
  void Append(const UCHAR* bytes, ULONG length);
  void CountOpen();
  void CountAttempt();

 private:
  mutable std::mutex mutex_;  // protects the fields below
  bool present_ = true;
  int opens_ = 0;
  int attempts_ = 0;
  std::vector<std::vector<UCHAR>> records_;
};
LogDevice& TheLogDevice();

// ---- the bench -----------------------------------------------------------------------------

class Bench {
 public:
  // Loads the driver: builds its driver object and calls its entry with a registry path.
  explicit Bench(DRIVER_INITIALIZE* entry);
  // Removes every device still present (surprise removal, then removal), unloads the driver and
  // drains the work queue.
  ~Bench();
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  NTSTATUS EntryStatus() const { return entryStatus_; }
  PDRIVER_OBJECT Driver() { return &driver_; }
  void Unload();

  // PCI bus: plugs a card in; registers may be a card model (null: plain memory).
  Card& AddCard(CardConfig config = {}, std::unique_ptr<RegisterSpace> registers = nullptr);

  // PnP manager. Each sends one request down the card's stack and returns its final status.
  NTSTATUS AddDevice(Card& card);
  NTSTATUS Start(Card& card);
  NTSTATUS QueryStop(Card& card) { return Pnp(card, IRP_MN_QUERY_STOP_DEVICE); }
  NTSTATUS CancelStop(Card& card) { return Pnp(card, IRP_MN_CANCEL_STOP_DEVICE); }
  NTSTATUS Stop(Card& card) { return Pnp(card, IRP_MN_STOP_DEVICE); }
  NTSTATUS QueryRemove(Card& card) { return Pnp(card, IRP_MN_QUERY_REMOVE_DEVICE); }
  NTSTATUS CancelRemove(Card& card) { return Pnp(card, IRP_MN_CANCEL_REMOVE_DEVICE); }
  NTSTATUS SurpriseRemoval(Card& card) { return Pnp(card, IRP_MN_SURPRISE_REMOVAL); }
  NTSTATUS Remove(Card& card);
  // Adds and starts: the usual way a card comes up.
  NTSTATUS Plug(Card& card);
  NTSTATUS Pnp(Card& card, UCHAR minor);
  NTSTATUS Power(Card& card, UCHAR minor, POWER_STATE_TYPE type = SystemPowerState,
                 ULONG state = PowerSystemWorking);
  NTSTATUS SystemControl(Card& card, UCHAR minor = IRP_MN_QUERY_ALL_DATA);
  // Sends a PnP request without waiting (for a request that blocks in the driver).
  std::unique_ptr<Request> SendPnp(Card& card, UCHAR minor);

  // I/O manager. Open finds the n-th enabled interface of the class; the status of the create
  // is returned through status when given.
  Handle Open(const GUID& interfaceClass, unsigned index = 0, NTSTATUS* status = nullptr);
  Handle OpenCard(Card& card, NTSTATUS* status = nullptr);
  // A handle on the card's device that no create request opened, for sending requests to a
  // device in a state where it accepts no create; Forget releases it without a close.
  Handle UnopenedHandle(Card& card);
  void Forget(Handle& handle);
  // Cleanup, then the close: at once when no request sent on the handle is in flight, else from
  // another thread once the last of them has completed (the I/O manager keeps the file object,
  // and holds back the close, until then, while the caller's close of the handle returns).
  NTSTATUS Close(Handle& handle);
  NTSTATUS Cleanup(Handle handle);
  std::unique_ptr<Request> SendDeviceControl(Handle handle, ULONG code,
                                             const std::vector<UCHAR>& input, ULONG outputLength);
  Result DeviceControl(Handle handle, ULONG code, const std::vector<UCHAR>& input,
                       ULONG outputLength);
  std::unique_ptr<Request> SendRead(Handle handle, ULONG length, LONGLONG offset = 0);
  std::unique_ptr<Request> SendWrite(Handle handle, const std::vector<UCHAR>& data,
                                     LONGLONG offset = 0);
  Result Read(Handle handle, ULONG length, LONGLONG offset = 0);
  Result Write(Handle handle, const std::vector<UCHAR>& data, LONGLONG offset = 0);

  // Lets one second pass for the I/O timers: calls every started timer routine once.
  void TickTimers();
  // Waits until every queued work item has run.
  void DrainWorkItems();
  // While held, queued work items wait for their turn (a worker thread that is busy elsewhere);
  // releasing lets them run. Not drained while held.
  void HoldWorkItems(bool held);

  // Symbolic link names of the enabled interfaces of a class.
  std::vector<std::u16string> EnabledInterfaces(const GUID& interfaceClass) const;

 private:
  friend class Card;
  std::unique_ptr<Request> MakeRequest(PDEVICE_OBJECT top, UCHAR major, UCHAR minor,
                                       PFILE_OBJECT file);
  NTSTATUS Send(PDEVICE_OBJECT top, Request& request);
  static NTSTATUS SendState(PDEVICE_OBJECT top, Request::State& state);
  Handle CreateOn(PDEVICE_OBJECT top, NTSTATUS* status);
  // Waits until every request sent on the handle has completed, as the I/O manager keeps a file
  // object (and sends the close) until the last request that refers to it is done; false when
  // one did not within the safety limit.
  bool WaitForRequestsOn(FILE_OBJECT* file);
  // The requests still in flight that were sent on a handle's file object; forgets them all.
  std::vector<std::shared_ptr<Request::State>> TakeRequestsOn(FILE_OBJECT* file);
  // Waits until each of them has completed; false, with a fault noted, if one did not.
  static bool WaitForRequests(const std::vector<std::shared_ptr<Request::State>>& outstanding);
  // Sends the close request of a file object and frees it.
  NTSTATUS SendClose(FILE_OBJECT* file);

  DRIVER_OBJECT driver_{};
  DRIVER_EXTENSION driverExtension_{};
  NTSTATUS entryStatus_ = STATUS_UNSUCCESSFUL;
  bool unloaded_ = false;
  std::mutex mutex_;  // protects the fields below
  std::vector<std::unique_ptr<Card>> cards_;
  // The requests sent on each open handle, while their IRP or their Request lives.
  std::vector<std::pair<FILE_OBJECT*, std::weak_ptr<Request::State>>> sentOn_;
  // Closes put off until the last request of their handle has completed.
  std::vector<std::thread> closers_;
};

// Makes every kernel wait time-out, delay and stall last 1/divisor of its time (1 restores real
// time), so that a test of a thread that waits seconds between tries runs in milliseconds.
void SetWaitTimeDivisor(unsigned divisor);

// Microseconds of busy-waiting asked of KeStallExecutionProcessor since the start, by every thread.
unsigned long long AllStalledMicroseconds();

// Threads blocked in KeWaitForSingleObject on this object right now.
int Waiters(PVOID object);

// Faults of a driver that the kernel noticed (a request completed with its cancel routine set,
// a register access outside mapped memory, a port outside every card's range, an unmap of an
// address never mapped, a request completed twice ...), oldest first.
std::vector<std::string> KernelFaults();
void ClearKernelFaults();
// Register mappings and connected interrupts not yet released.
int LiveMappings();
int LiveInterrupts();

// The deepest that start-I/O routines were entered since the last reset: the bytes of the
// calling thread's stack in use at the routine's entry, and how many start-I/O routines that
// thread was inside at once.
void ResetStartIoDepth();
ULONG_PTR DeepestStartIoStack();
int DeepestStartIoNesting();

}  // namespace kernel::bench
