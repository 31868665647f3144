// The bench: the PCI bus with its cards, the PnP manager, the I/O manager and the outside log
// device, over the kernel stand-in of this folder.
#include "platform/kernel/Bench.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/kernel/KernelInternal.h"

namespace kernel::bench {

// ---- register memory and ports -------------------------------------------------------------

RegisterSpace::RegisterSpace(ULONG length) : length_(length), bytes_(new UCHAR[length + 8]()) {}
RegisterSpace::~RegisterSpace() = default;
// Every byte access is sequentially consistent, so a thread on the bench side and driver code on
// another thread can share a register without a lock.
UCHAR RegisterSpace::Peek8(ULONG offset) const {
  return __atomic_load_n(&bytes_[offset], __ATOMIC_SEQ_CST);
}
void RegisterSpace::Poke8(ULONG offset, UCHAR value) {
  __atomic_store_n(&bytes_[offset], value, __ATOMIC_SEQ_CST);
}
// An aligned dword is one atomic load, while an unaligned one is put together from four byte loads
// and can mix old and new bytes if a writer runs meanwhile. The eight spare bytes behind the
// registers keep a dword at the last offset inside the array: with length 0x100, a read at 0xFF
// touches 0xFF to 0x102.
ULONG RegisterSpace::Peek32(ULONG offset) const {
  if (offset % 4 == 0)
    return __atomic_load_n(reinterpret_cast<ULONG*>(&bytes_[offset]), __ATOMIC_SEQ_CST);
  ULONG value = 0;
  // Runs from the highest byte down so that the result is little-endian: bytes 11 22 33 44 (hex)
  // at offsets 1 to 4 give 0x44332211 for offset 1.
  for (int i = 3; i >= 0; --i) value = value << 8 | Peek8(offset + i);
  return value;
}
void RegisterSpace::Poke32(ULONG offset, ULONG value) {
  if (offset % 4 == 0) {
    __atomic_store_n(reinterpret_cast<ULONG*>(&bytes_[offset]), value, __ATOMIC_SEQ_CST);
    return;
  }
  // The lowest byte goes to the lowest offset, the mirror of the loop in Peek32, so both paths
  // agree on the layout.
  for (int i = 0; i < 4; ++i) Poke8(offset + i, static_cast<UCHAR>(value >> (8 * i)));
}
// These four plain accessors add no side effects of their own; a value written is the value read
// back.
UCHAR RegisterSpace::Read8(ULONG offset) { return Peek8(offset); }
void RegisterSpace::Write8(ULONG offset, UCHAR value) { Poke8(offset, value); }
ULONG RegisterSpace::Read32(ULONG offset) { return Peek32(offset); }
void RegisterSpace::Write32(ULONG offset, ULONG value) { Poke32(offset, value); }

// The ports start at zero. Unlike the register memory there is no spare room, so an offset must
// stay below the length.
PortSpace::PortSpace(ULONG length) : length_(length), bytes_(new std::atomic<UCHAR>[length]()) {}
PortSpace::~PortSpace() = default;
UCHAR PortSpace::Read(ULONG offset) { return bytes_[offset].load(); }
void PortSpace::Write(ULONG offset, UCHAR value) { bytes_[offset].store(value); }

// ---- log device --------------------------------------------------------------------------------

void LogDevice::SetPresent(bool present) {
  std::lock_guard<std::mutex> lock(mutex_);
  present_ = present;
}
bool LogDevice::Present() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return present_;
}
// Returns a copy taken under the lock, so the caller can walk it while other threads go on
// appending.
std::vector<std::vector<UCHAR>> LogDevice::Records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}
int LogDevice::Opens() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opens_;
}
void LogDevice::Append(const UCHAR* bytes, ULONG length) {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.emplace_back(bytes, bytes + length);
}
void LogDevice::CountOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++opens_;
}
void LogDevice::CountAttempt() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++attempts_;
}
int LogDevice::OpenAttempts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return attempts_;
}
// Forgets the records and both counters, but leaves the device present or absent as it was.
void LogDevice::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
  opens_ = 0;
  attempts_ = 0;
}
// Turns each raw record into one entry: eight 16-bit time fields in 16 bytes, then two NUL-ended
// strings. Two empty strings still need their NULs, hence the minimum of 18 bytes. The result has
// as many entries as there are records, in the same order.
std::vector<LogEntry> LogDevice::Entries() const {
  std::vector<LogEntry> entries;
  for (const std::vector<UCHAR>& r : Records()) {
    LogEntry e{};
    // A blank entry goes in first, so a record dropped by one of the checks below keeps its place
    // with wellFormed false. Time fields already decoded are lost with it, because the entry is
    // replaced only at the end.
    entries.push_back(e);
    if (r.size() < 18) continue;
    int* fields[] = {&e.year,   &e.month,  &e.day,          &e.hour,
                     &e.minute, &e.second, &e.milliseconds, &e.weekday};
    // Low byte first, and signed: E8 07 (hex) reads as 0x07E8, which is 2024, and FF FF reads as
    // -1.
    for (size_t i = 0; i < 8; ++i) *fields[i] = static_cast<int16_t>(r[2 * i] | r[2 * i + 1] << 8);
    // The name and the message, each ending with its NUL, fill the rest exactly.
    auto nameEnd = std::find(r.begin() + 16, r.end(), 0);
    if (nameEnd == r.end()) continue;
    auto messageEnd = std::find(nameEnd + 1, r.end(), 0);
    if (messageEnd == r.end()) continue;
    e.driver.assign(r.begin() + 16, nameEnd);
    e.message.assign(nameEnd + 1, messageEnd);
    // Bytes left over after the second NUL make the entry not well formed, though its time, driver
    // and message are still filled in.
    e.wellFormed = messageEnd + 1 == r.end();
    entries.back() = e;
  }
  return entries;
}
std::vector<std::string> LogDevice::Messages() const {
  std::vector<std::string> messages;
  for (const LogEntry& e : Entries()) messages.push_back(e.message);
  return messages;
}
// The one device shared by the whole process, built on first use; what one bench logs stays for
// the next until Clear is called.
LogDevice& TheLogDevice() {
  static LogDevice device;
  return device;
}

// ---- the bus driver ------------------------------------------------------------------------

struct BusDriver {
  // Returns its own copy of the status, because the IRP may already be freed once
  // IoCompleteRequest has returned.
  static NTSTATUS Complete(PIRP irp, NTSTATUS status) {
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
  }
  // Must run before the request is completed, as it reads the stack location of an IRP that
  // completion can free. The list is read through Card::BusRequests under the same lock.
  static void Note(PDEVICE_OBJECT pdo, PIRP irp) {
    auto* card = static_cast<Card*>(pdo->BenchNode);
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    std::lock_guard<std::mutex> lock(card->mutex_);
    card->busRequests_.emplace_back(stack->MajorFunction, stack->MinorFunction);
  }
  static NTSTATUS Pnp(PDEVICE_OBJECT pdo, PIRP irp) {
    Note(pdo, irp);
    auto* card = static_cast<Card*>(pdo->BenchNode);
    switch (IoGetCurrentIrpStackLocation(irp)->MinorFunction) {
      case IRP_MN_START_DEVICE:
        if (card->config_.completeStartLater) {
          // The status is copied out here so that the detached thread needs only the IRP and not
          // the card, which it might outlive.
          NTSTATUS status = card->config_.startStatus;
          // Marked before the thread exists: completion can happen at once, and from then on this
          // routine may no longer touch the IRP.
          IoMarkIrpPending(irp);
          std::thread([irp, status] { Complete(irp, status); }).detach();
          return STATUS_PENDING;
        }
        return Complete(irp, card->config_.startStatus);
      case IRP_MN_QUERY_STOP_DEVICE:
      case IRP_MN_CANCEL_STOP_DEVICE:
      case IRP_MN_STOP_DEVICE:
      case IRP_MN_QUERY_REMOVE_DEVICE:
      case IRP_MN_CANCEL_REMOVE_DEVICE:
      case IRP_MN_SURPRISE_REMOVAL:
      case IRP_MN_REMOVE_DEVICE:
        return Complete(irp, STATUS_SUCCESS);
      default:
        // A minor code the bus does not handle keeps the status it arrived with. For PnP requests
        // MakeRequest sets that to STATUS_NOT_SUPPORTED, so a driver above that changed nothing
        // gets the same value back.
        return Complete(irp, irp->IoStatus.Status);
    }
  }
  static NTSTATUS Power(PDEVICE_OBJECT pdo, PIRP irp) {
    Note(pdo, irp);
    return Complete(irp, STATUS_SUCCESS);
  }
  static NTSTATUS Other(PDEVICE_OBJECT pdo, PIRP irp) {
    Note(pdo, irp);
    return Complete(irp, irp->IoStatus.Status);
  }
  // Does not call Note, so a request that ends here does not show up in the card's list of bus
  // requests.
  static NTSTATUS Invalid(PDEVICE_OBJECT, PIRP irp) {
    irp->IoStatus.Information = 0;
    return Complete(irp, STATUS_INVALID_DEVICE_REQUEST);
  }
  // One driver object serves the bus devices of all cards. The whole table is filled with Invalid
  // first, so a major code without a handler still completes its IRP instead of calling a null
  // pointer.
  static DRIVER_OBJECT& Object() {
    static DRIVER_OBJECT driver = [] {
      DRIVER_OBJECT d{};
      for (auto& f : d.MajorFunction) f = Invalid;
      d.MajorFunction[IRP_MJ_PNP] = Pnp;
      d.MajorFunction[IRP_MJ_POWER] = Power;
      d.MajorFunction[IRP_MJ_SYSTEM_CONTROL] = Other;
      return d;
    }();
    return driver;
  }
};

// ---- cards ---------------------------------------------------------------------------------------

Card::Card(Bench& bench, CardConfig config, std::unique_ptr<RegisterSpace> registers)
    : bench_(bench), config_(config), registers_(std::move(registers)) {
  // A card given no model of its own gets plain memory of the configured length; otherwise the
  // model's length wins over the configured one.
  if (!registers_) registers_ = std::make_unique<RegisterSpace>(config_.memoryLength);
  config_.memoryLength = registers_->Length();  // the resources describe the model's memory
  ports_ = std::make_unique<PortSpace>(config_.portLength);
}

PDEVICE_OBJECT Card::TopDevice() const { return kernel::TopOfStack(pdo_); }
// Null while no driver device is attached above the bus device. The Bench destructor relies on
// this to tell which cards still need to be removed.
PVOID Card::Extension() const {
  PDEVICE_OBJECT top = TopDevice();
  return top == pdo_ ? nullptr : top->DeviceExtension;
}
std::vector<std::pair<int, int>> Card::BusRequests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busRequests_;
}
bool Card::RaiseInterrupt() { return kernel::RaiseInterruptLine(config_.vector); }

// ---- requests ------------------------------------------------------------------------------------

struct Request::State : std::enable_shared_from_this<State> {
  // Pairs with the calloc in MakeRequest. The IRP lives as long as its state, so any holder of a
  // shared reference may still look at it.
  ~State() { std::free(irp); }
  PIRP irp = nullptr;
  std::vector<UCHAR> buffer;  // system buffer for buffered requests, or a read/write buffer
  ULONG outputLength = 0;
  std::atomic<NTSTATUS> returned{STATUS_PENDING};
  std::atomic<int> completions{0};
  std::atomic<NTSTATUS> status{STATUS_PENDING};
  std::atomic<ULONG_PTR> information{0};
  mutable std::mutex mutex;  // protects the fields below; changed announces them
  std::condition_variable changed;
  bool done = false;
  bool started = false;       // start-I/O has taken the request and returned
  bool returnedKnown = false;  // the dispatch routine has returned (returned holds its status)
  bool pendingReturned = false;  // at completion: the driver had marked the request pending
  std::shared_ptr<State> held;  // the IRP's own reference, dropped when it completes
};

Request::Request() : state_(std::make_shared<State>()) {}

// Nobody can wait for the request after this, so it is brought to an end here. A request still
// inside the sending thread is waited for first, then one that is not done is cancelled and given
// one more wait. Both waits are bounded, so a driver that never completes leads to a recorded
// fault and not to a hang.
Request::~Request() {
  // A completed wait has joined the sending thread.
  if (sender_.joinable() && !Wait()) {
    kernel::RecordFault("request never completed");
    sender_.detach();  // the sending thread holds the request's state
  }
  if (!Done()) {
    Cancel();
    if (!Wait()) kernel::RecordFault("request never completed");
    // Still held: the IRP's reference keeps the request's state until the driver completes it.
  }
}
bool Request::Done() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->done;
}
// Returns false when the time runs out, and then the sending thread stays joinable for a later
// call.
bool Request::Wait(unsigned milliseconds) {
  bool done;
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    done = state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [&] { return state_->done; });
  }
  // The join comes after the lock is released, because the sending thread takes the same lock in
  // SendState once the dispatch routine returns; joining with the lock held would deadlock.
  if (done && sender_.joinable()) sender_.join();
  return done;
}
bool Request::WaitStarted(unsigned milliseconds) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // Completion ends the wait too, so a request that finishes without passing through start-I/O
  // does not use up the whole time limit.
  return state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return state_->done || state_->started; });
}
bool Request::Cancel() { return IoCancelIrp(state_->irp) != 0; }
NTSTATUS Request::Status() const { return state_->status.load(); }
ULONG_PTR Request::Information() const { return state_->information.load(); }
NTSTATUS Request::Returned() const { return state_->returned.load(); }
ULONG_PTR Request::BytesReturned() const {
  // Only the error class counts as nothing returned. A warning such as STATUS_BUFFER_OVERFLOW
  // (0x80000005) keeps its byte count.
  return NT_ERROR(Status()) ? 0 : Information();
}
int Request::Completions() const { return state_->completions.load(); }
// Hands out no more than the caller asked for, whatever count the driver reported: with 100 in
// Information, an output length of 64 and a buffer of 80 bytes, the result has 64 bytes. For a
// write the output length is 0, so the result is empty.
std::vector<UCHAR> Request::Output() const {
  if (NT_ERROR(Status())) return {};
  const State& s = *state_;
  size_t n = std::min<size_t>(s.information.load(), std::min<size_t>(s.outputLength, s.buffer.size()));
  return std::vector<UCHAR>(s.buffer.begin(), s.buffer.begin() + static_cast<long>(n));
}
std::vector<UCHAR> Request::SystemBuffer() const { return state_->buffer; }
PIRP Request::Irp() const { return state_->irp; }
// A dispatch routine that returns STATUS_PENDING must have marked the request pending, or the
// I/O manager takes the request as finished when it returns and the caller never learns of its
// completion. Checked by whichever of the return and the completion comes second, under the
// state's lock.
void Request::CheckPendingMarked(const State& state) {
  if (state.returned.load() == STATUS_PENDING && !state.pendingReturned)
    kernel::RecordFault("dispatch returned STATUS_PENDING without marking the request pending");
}

// Runs on whichever thread completes the IRP, possibly before the dispatch routine has returned.
// Status and information are stored before done is set, so a waiter that sees done reads final
// values.
NTSTATUS Request::Completed(PDEVICE_OBJECT, PIRP irp, PVOID context) {
  auto* state = static_cast<State*>(context);
  state->status = irp->IoStatus.Status;
  state->information = irp->IoStatus.Information;
  state->completions.fetch_add(1);
  // Declared outside the locked block so that the reference is dropped after the lock is released.
  // The mutex is a member of the state, and dropping the last reference inside the block would
  // destroy it while locked.
  std::shared_ptr<State> held;
  {
    // Announced under the lock: a waiter that sees done may drop the request at once.
    std::lock_guard<std::mutex> lock(state->mutex);
    state->pendingReturned = irp->PendingReturned != 0;
    if (state->returnedKnown) CheckPendingMarked(*state);
    state->done = true;
    // The state holds a reference to itself while the IRP is under way; taking it out here breaks
    // that cycle and lets the state be freed.
    held = std::move(state->held);
    state->changed.notify_all();
  }
  // This status stops the I/O manager from going on with the IRP, whose memory belongs to the
  // request's state.
  return STATUS_MORE_PROCESSING_REQUIRED;  // the last reference may free the IRP from here on
}

}  // namespace kernel::bench

namespace kernel {
// Takes an extra reference before start-I/O runs, since that routine may complete the request and
// the caller may then drop it. The reference travels as an opaque pointer that must reach
// StartIoReturned, which deletes it. An IRP with no bench request gives null.
void* StartIoBegins(PIRP irp) {
  auto* state = static_cast<bench::Request::State*>(irp->BenchNode);
  return state ? new std::shared_ptr<bench::Request::State>(state->shared_from_this()) : nullptr;
}
void StartIoReturned(void* note) {
  auto* held = static_cast<std::shared_ptr<bench::Request::State>*>(note);
  if (!held) return;
  {
    std::lock_guard<std::mutex> lock((*held)->mutex);
    (*held)->started = true;
    (*held)->changed.notify_all();
  }
  // May free the state along with its mutex, so it has to come after the lock's block has ended.
  delete held;
}
}  // namespace kernel

namespace kernel::bench {

// ---- the bench -----------------------------------------------------------------------------

namespace {
// Stands in for every major code the driver under test leaves unset.
NTSTATUS InvalidRequest(PDEVICE_OBJECT, PIRP irp) {
  irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
  irp->IoStatus.Information = 0;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return STATUS_INVALID_DEVICE_REQUEST;
}
const char16_t kRegistryPath[] = u"\\REGISTRY\\MACHINE\\SYSTEM\\CurrentControlSet\\Services\\ZRV32";
}  // namespace

Bench::Bench(DRIVER_INITIALIZE* entry) {
  driver_.DriverExtension = &driverExtension_;
  driverExtension_.DriverObject = &driver_;
  // The defaults go in before the entry routine is called, so the driver's own handlers overwrite
  // them.
  for (auto& f : driver_.MajorFunction) f = InvalidRequest;
  // The string structure lives on this stack frame, so the pointer handed to the entry routine is
  // good only until that routine returns.
  UNICODE_STRING path;
  RtlInitUnicodeString(&path, kRegistryPath);
  entryStatus_ = entry(&driver_, &path);
}

// Takes things down from the top: devices are removed, delayed closes joined, the driver unloaded
// and queued work drained, and only then do the interfaces, registers, ports and interrupt lines
// that driver code may use disappear.
Bench::~Bench() {
  // The pointers are gathered under the lock but used outside it, so no driver code runs here with
  // the bench's lock held. The cards themselves stay owned by cards_.
  std::vector<Card*> cards;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : cards_) cards.push_back(c.get());
  }
  for (Card* card : cards) {
    if (card->Extension()) {
      SurpriseRemoval(*card);
      Remove(*card);
    }
  }
  // The closes put off for requests still in flight go before the driver does.
  std::vector<std::thread> closers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that the joins below run without the lock.
    closers.swap(closers_);
  }
  for (std::thread& closer : closers) closer.join();
  Unload();
  DrainWorkItems();
  // The registrations point at objects owned by the cards, so they are withdrawn before the cards
  // are destroyed. The bus device came from calloc and goes back with free.
  for (Card* card : cards) {
    kernel::DropInterfacesOf(card->pdo_);
    kernel::RemoveIoSpace(card->registers_.get());
    kernel::RemovePortRange(card->ports_.get());
    kernel::RemoveInterruptLine(card->config_.vector);
    std::free(card->pdo_);
  }
}

void Bench::Unload() {
  if (unloaded_) return;
  // Set before the work, so an explicit call followed by the destructor unloads the driver once.
  unloaded_ = true;
  // As the kernel does, not while a device of the driver is still referenced.
  kernel::WaitForHeldDevices(&driver_);
  if (driver_.DriverUnload) driver_.DriverUnload(&driver_);
}

// Each card gets its own addresses by index: the third card (index 2) sits at memory 0xFEB20000
// and ports 0xD200, with its vector raised by 2. To keep neighbours from overlapping, a card's
// memory must fit in 0x10000 bytes and its ports in 0x100.
Card& Bench::AddCard(CardConfig config, std::unique_ptr<RegisterSpace> registers) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto index = static_cast<ULONG>(cards_.size());
  // Adjusted before the card copies the configuration, so the resource lists, RaiseInterrupt and
  // the registered line all use the same vector.
  config.vector += index;
  auto* card = new Card(*this, config, std::move(registers));
  cards_.emplace_back(card);
  card->memoryAddress_.QuadPart = static_cast<LONGLONG>(0xFEB00000ULL + index * 0x10000ULL);
  card->portBase_ = 0xD000 + index * 0x100;
  // Asks the register model for the length, since the local config may still carry the caller's
  // value; only the card's own copy was corrected.
  kernel::AddIoSpace(static_cast<ULONGLONG>(card->memoryAddress_.QuadPart),
                     card->registers_->Length(), card->registers_.get(), config.failMapping);
  kernel::AddPortRange(card->portBase_, config.portLength, card->ports_.get());
  kernel::AddInterruptLine(config.vector, config.failInterruptConnect);
  // The bus device is the bench's own, made outside the pool so that pool failures reach only
  // the driver under test.
  auto* pdo = static_cast<PDEVICE_OBJECT>(std::calloc(1, sizeof(DEVICE_OBJECT)));
  pdo->DriverObject = &BusDriver::Object();
  // The bottom of every stack needs one IRP stack location; MakeRequest sizes its IRPs from the
  // top device's count.
  pdo->StackSize = 1;
  // The way back from the device to its card, which the bus driver's routines depend on.
  pdo->BenchNode = card;
  KeInitializeDeviceQueue(&pdo->DeviceQueue);
  card->pdo_ = pdo;
  return *card;
}

// Builds an IRP with one location more than the device stack needs, the extra one being the
// bench's own. With a top StackSize of 2 there are 3 locations: CurrentLocation starts at 4, just
// past the end, moves to 3 for the bench, and the top driver receives 2. The callers fill in the
// parameters of that next location before sending.
std::unique_ptr<Request> Bench::MakeRequest(PDEVICE_OBJECT top, UCHAR major, UCHAR minor,
                                            PFILE_OBJECT file) {
  std::unique_ptr<Request> request(new Request);
  Request::State& state = *request->state_;
  auto stackCount = static_cast<CCHAR>(top->StackSize + 1);
  size_t bytes = sizeof(IRP) + static_cast<size_t>(stackCount) * sizeof(IO_STACK_LOCATION);
  // Zeroed memory, so parameters a caller does not set reach the driver as 0 or null.
  auto* irp = static_cast<PIRP>(std::calloc(1, bytes));
  irp->Size = static_cast<USHORT>(bytes);
  irp->StackCount = stackCount;
  irp->CurrentLocation = static_cast<CCHAR>(stackCount + 1);
  irp->Tail.Overlay.CurrentStackLocation = reinterpret_cast<PIO_STACK_LOCATION>(irp + 1) + stackCount;
  irp->Tail.Overlay.OriginalFileObject = file;
  irp->RequestorMode = UserMode;
  IoSetNextIrpStackLocation(irp);  // the bench's own location
  irp->IoStatus.Status = (major == IRP_MJ_PNP) ? STATUS_NOT_SUPPORTED : STATUS_SUCCESS;
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = major;
  next->MinorFunction = minor;
  next->FileObject = file;
  // The three TRUE values ask for the routine on success, error and cancel alike; without one of
  // them such an end would go unseen and the waiter would time out.
  IoSetCompletionRoutine(irp, Request::Completed, &state, TRUE, TRUE, TRUE);
  irp->BenchNode = &state;
  state.irp = irp;
  // Keeps the state alive while the driver has the IRP, even if the Request is gone. Only
  // completion drops this reference, so a request that is made must also be sent.
  state.held = request->state_;
  // Records the requests a later Close has to wait for; cleanup and close themselves are left out.
  // The references are weak, so the list keeps no request alive, and expired ones are swept out on
  // each addition.
  if (file && major != IRP_MJ_CLEANUP && major != IRP_MJ_CLOSE) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(sentOn_, [](const auto& sent) { return sent.second.expired(); });
    sentOn_.emplace_back(file, request->state_);
  }
  return request;
}

// Collects the unfinished requests of a file object and forgets all its entries, so a second call
// finds nothing. The bench's lock is taken before a state's lock; code that needs both must keep
// that order.
std::vector<std::shared_ptr<Request::State>> Bench::TakeRequestsOn(FILE_OBJECT* file) {
  std::vector<std::shared_ptr<Request::State>> outstanding;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& sent : sentOn_) {
    if (sent.first != file) continue;
    if (auto state = sent.second.lock()) {
      std::lock_guard<std::mutex> stateLock(state->mutex);
      // Checked under the state's lock, as the request may be completing on another thread at this
      // moment.
      if (!state->done) outstanding.push_back(std::move(state));
    }
  }
  std::erase_if(sentOn_, [file](const auto& sent) { return sent.first == file; });
  return outstanding;
}

bool Bench::WaitForRequests(const std::vector<std::shared_ptr<Request::State>>& outstanding) {
  bool all = true;
  for (auto& state : outstanding) {
    std::unique_lock<std::mutex> lock(state->mutex);
    // The wait stands to the left of the && so that it still runs after an earlier request has
    // timed out. Each request gets the full time limit, but at most one fault is recorded for the
    // whole group.
    all = state->changed.wait_for(lock, std::chrono::milliseconds(Request::kSafetyMilliseconds),
                                  [&] { return state->done; }) && all;
  }
  if (!all) kernel::RecordFault("a request of a closed handle never completed");
  return all;
}

bool Bench::WaitForRequestsOn(FILE_OBJECT* file) { return WaitForRequests(TakeRequestsOn(file)); }

NTSTATUS Bench::Send(PDEVICE_OBJECT top, Request& request) { return SendState(top, *request.state_); }

// Needs nothing but the state, so it can run on a sending thread. The caller must hold a
// reference, because the IRP may complete, and drop its own reference, before IoCallDriver
// returns.
NTSTATUS Bench::SendState(PDEVICE_OBJECT top, Request::State& state) {
  NTSTATUS returned = IoCallDriver(top, state.irp);
  bool done;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.returned = returned;
    // Set under the same lock in which Completed sets done. Whichever side comes second sees the
    // other's mark and makes the pending check, so it is made exactly once.
    state.returnedKnown = true;
    done = state.done;
    if (done) Request::CheckPendingMarked(state);
  }
  // A final status means the IRP must be complete by now and must carry that same status, for
  // example not STATUS_SUCCESS returned for an IRP completed with an error.
  if (returned != STATUS_PENDING) {
    if (!done)
      kernel::RecordFault("dispatch returned without pending and left the request incomplete");
    else if (state.status.load() != returned)
      kernel::RecordFault("dispatch returned a status other than the one it completed with");
  }
  return returned;
}

// Calls the driver directly, with no IRP; the entry routine must have set AddDevice before.
NTSTATUS Bench::AddDevice(Card& card) {
  return driverExtension_.AddDevice(&driver_, card.pdo_);
}

NTSTATUS Bench::Start(Card& card) {
  // Raw and translated lists with the card's memory, interrupt and ports.
  auto build = [&](std::vector<UCHAR>& storage) -> PCM_RESOURCE_LIST {
    const CardConfig& c = card.config_;
    ULONG count = (c.hasMemory ? 1 : 0) + (c.hasInterrupt ? 1 : 0) + (c.hasPort ? 1 : 0);
    // Zero-filled, with room for all three descriptors however many are used. They are written in
    // the order port, interrupt, memory; Count covers just those present, so a card with only an
    // interrupt and memory has Count 2 and the interrupt first.
    storage.assign(sizeof(CM_RESOURCE_LIST) + 3 * sizeof(CM_PARTIAL_RESOURCE_DESCRIPTOR), 0);
    auto* list = reinterpret_cast<PCM_RESOURCE_LIST>(storage.data());
    list->Count = 1;
    list->List[0].InterfaceType = PCIBus;
    CM_PARTIAL_RESOURCE_LIST& partial = list->List[0].PartialResourceList;
    partial.Version = 1;
    partial.Revision = 1;
    partial.Count = count;
    PCM_PARTIAL_RESOURCE_DESCRIPTOR d = partial.PartialDescriptors;
    if (c.hasPort) {
      d->Type = CmResourceTypePort;
      d->ShareDisposition = CmResourceShareDeviceExclusive;
      d->Flags = CM_RESOURCE_PORT_IO;
      d->u.Port.Start.QuadPart = card.portBase_;
      d->u.Port.Length = c.portLength;
      ++d;
    }
    if (c.hasInterrupt) {
      d->Type = CmResourceTypeInterrupt;
      d->ShareDisposition = CmResourceShareShared;
      d->Flags = c.latched ? CM_RESOURCE_INTERRUPT_LATCHED : CM_RESOURCE_INTERRUPT_LEVEL_SENSITIVE;
      d->u.Interrupt.Vector = c.vector;
      d->u.Interrupt.Level = c.level;
      d->u.Interrupt.Affinity = c.affinity;
      ++d;
    }
    if (c.hasMemory) {
      d->Type = CmResourceTypeMemory;
      d->ShareDisposition = CmResourceShareDeviceExclusive;
      d->u.Memory.Start = card.memoryAddress_;
      d->u.Memory.Length = c.memoryLength;
    }
    return list;
  };
  // Both lists live on this stack frame, so the driver must copy what it needs while it handles
  // the start request.
  std::vector<UCHAR> raw, translated;
  PCM_RESOURCE_LIST rawList = build(raw);
  // The two lists are separate buffers with equal content; a card can also be set up to present no
  // translated list at all.
  PCM_RESOURCE_LIST translatedList = card.config_.noTranslatedResources ? nullptr : build(translated);
  auto request = MakeRequest(card.TopDevice(), IRP_MJ_PNP, IRP_MN_START_DEVICE, nullptr);
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(request->state_->irp);
  next->Parameters.StartDevice.AllocatedResources = rawList;
  next->Parameters.StartDevice.AllocatedResourcesTranslated = translatedList;
  Send(card.TopDevice(), *request);
  request->Wait();
  // If the wait has timed out this is still STATUS_PENDING, the value the state starts with. The
  // same holds for the other calls here that wait and return a status.
  return request->Status();
}

// A failed AddDevice sends no start request. If the start fails, the devices stay attached and
// removal is left to the caller or the destructor.
NTSTATUS Bench::Plug(Card& card) {
  NTSTATUS status = AddDevice(card);
  return NT_SUCCESS(status) ? Start(card) : status;
}

NTSTATUS Bench::Pnp(Card& card, UCHAR minor) {
  auto request = MakeRequest(card.TopDevice(), IRP_MJ_PNP, minor, nullptr);
  Send(card.TopDevice(), *request);
  request->Wait();
  return request->Status();
}

NTSTATUS Bench::Remove(Card& card) { return Pnp(card, IRP_MN_REMOVE_DEVICE); }

std::unique_ptr<Request> Bench::SendPnp(Card& card, UCHAR minor) {
  PDEVICE_OBJECT top = card.TopDevice();
  auto request = MakeRequest(top, IRP_MJ_PNP, minor, nullptr);
  // The thread touches only the request's state, which it keeps alive.
  std::shared_ptr<Request::State> state = request->state_;
  // The top device is looked up on the calling thread and passed by value. Wait joins this thread
  // once the request is done.
  request->sender_ = std::thread([top, state] { SendState(top, *state); });
  return request;
}

NTSTATUS Bench::Power(Card& card, UCHAR minor, POWER_STATE_TYPE type, ULONG state) {
  auto request = MakeRequest(card.TopDevice(), IRP_MJ_POWER, minor, nullptr);
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(request->state_->irp);
  next->Parameters.Power.Type = type;
  // The same number is read as a system or a device state depending on the type: 1 means S0
  // (working) for the system but D0 for a device.
  if (type == SystemPowerState) next->Parameters.Power.State.SystemState = SYSTEM_POWER_STATE(state);
  else next->Parameters.Power.State.DeviceState = DEVICE_POWER_STATE(state);
  Send(card.TopDevice(), *request);
  request->Wait();
  return request->Status();
}

NTSTATUS Bench::SystemControl(Card& card, UCHAR minor) {
  auto request = MakeRequest(card.TopDevice(), IRP_MJ_SYSTEM_CONTROL, minor, nullptr);
  // Replaces the success status that MakeRequest gives non-PnP requests. The bus completes these
  // with the status it finds, so a request that no driver handles ends as not supported.
  request->state_->irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
  Send(card.TopDevice(), *request);
  request->Wait();
  return request->Status();
}

// Sends a create request for a new file object to the top of a device's stack.
Handle Bench::CreateOn(PDEVICE_OBJECT top, NTSTATUS* status) {
  // Owned by this function until the create succeeds, then by the returned handle; on failure it
  // is deleted here, as no cleanup or close follows a failed create.
  auto* file = new FILE_OBJECT{};
  file->Type = 5;
  file->DeviceObject = top;
  auto request = MakeRequest(top, IRP_MJ_CREATE, 0, file);
  Send(top, *request);
  request->Wait();
  if (status) *status = request->Status();
  if (!NT_SUCCESS(request->Status())) {
    delete file;
    return {};
  }
  return Handle{file};
}

Handle Bench::Open(const GUID& interfaceClass, unsigned index, NTSTATUS* status) {
  auto found = kernel::EnabledInterfaces(interfaceClass);
  if (index >= found.size()) {
    if (status) *status = STATUS_OBJECT_NAME_NOT_FOUND;
    return {};
  }
  // The interface is registered on the bus device, but the create request has to enter at the top
  // of the stack above it.
  PDEVICE_OBJECT top = kernel::TopOfStack(found[index].second);
  return CreateOn(top, status);
}

Handle Bench::OpenCard(Card& card, NTSTATUS* status) {
  PDEVICE_OBJECT top = card.TopDevice();
  // With nothing attached above the bus device there is no driver to open, so no request is sent.
  if (top == card.pdo_) {
    if (status) *status = STATUS_NO_SUCH_DEVICE;
    return {};
  }
  return CreateOn(top, status);
}

// The driver gets no create request for this file object, so what it sets up at create time is
// absent in later requests. Forget disposes of such a handle without telling the driver.
Handle Bench::UnopenedHandle(Card& card) {
  auto* file = new FILE_OBJECT{};
  file->Type = 5;
  file->DeviceObject = card.TopDevice();
  return Handle{file};
}

void Bench::Forget(Handle& handle) {
  // If a request on the file never completes, the file object is left allocated, because the
  // driver may still reach it through the IRP.
  if (WaitForRequestsOn(handle.file)) delete handle.file;
  handle.file = nullptr;
}

NTSTATUS Bench::Cleanup(Handle handle) {
  auto request = MakeRequest(handle.file->DeviceObject, IRP_MJ_CLEANUP, 0, handle.file);
  Send(handle.file->DeviceObject, *request);
  request->Wait();
  return request->Status();
}

// The handle is emptied before the close is sent, so closing it twice gives STATUS_INVALID_HANDLE.
// With nothing outstanding the result is that of the close request; otherwise it is
// STATUS_SUCCESS, given before the close has been sent.
NTSTATUS Bench::Close(Handle& handle) {
  if (!handle) return STATUS_INVALID_HANDLE;
  Cleanup(handle);
  FILE_OBJECT* file = handle.file;
  handle.file = nullptr;
  // Comes after the cleanup, so requests the driver has completed during cleanup are no longer
  // counted as outstanding.
  auto outstanding = TakeRequestsOn(file);
  if (outstanding.empty()) return SendClose(file);
  // As with the I/O manager, the handle is gone once its cleanup has run, but the close request
  // comes only when the last request that refers to the file object has completed, from the
  // thread that lets it go; the file object's reference keeps the device object meanwhile.
  PDEVICE_OBJECT device = file->DeviceObject;
  kernel::ReferenceDeviceObject(device);
  std::lock_guard<std::mutex> lock(mutex_);
  closers_.emplace_back([this, file, device, outstanding = std::move(outstanding)] {
    // If one of the requests never completes, no close is sent and the file object is kept; the
    // device reference is dropped in either case.
    if (WaitForRequests(outstanding)) SendClose(file);
    kernel::DereferenceDeviceObject(device);
  });
  return STATUS_SUCCESS;
}

NTSTATUS Bench::SendClose(FILE_OBJECT* file) {
  auto request = MakeRequest(file->DeviceObject, IRP_MJ_CLOSE, 0, file);
  Send(file->DeviceObject, *request);
  request->Wait();
  NTSTATUS status = request->Status();
  // The request goes first, since its IRP still refers to the file object deleted on the next
  // line.
  request.reset();
  delete file;
  return status;
}

// Input and output share one system buffer as long as the larger of the two: 8 bytes in and 32 out
// give 32 bytes, the first 8 holding the input and the rest zero. This is done for every control
// code, whatever its transfer method bits say. The request comes back without a wait, so it may
// still be pending.
std::unique_ptr<Request> Bench::SendDeviceControl(Handle handle, ULONG code,
                                                  const std::vector<UCHAR>& input,
                                                  ULONG outputLength) {
  PDEVICE_OBJECT top = handle.file->DeviceObject;
  auto request = MakeRequest(top, IRP_MJ_DEVICE_CONTROL, 0, handle.file);
  auto inputLength = static_cast<ULONG>(input.size());
  request->state_->buffer.assign(std::max(inputLength, outputLength), 0);
  std::copy(input.begin(), input.end(), request->state_->buffer.begin());
  request->state_->outputLength = outputLength;
  PIRP irp = request->state_->irp;
  // With neither input nor output the driver gets a null pointer instead of the address of an
  // empty vector.
  irp->AssociatedIrp.SystemBuffer = request->state_->buffer.empty() ? nullptr : request->state_->buffer.data();
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->Parameters.DeviceIoControl.IoControlCode = code;
  next->Parameters.DeviceIoControl.InputBufferLength = inputLength;
  next->Parameters.DeviceIoControl.OutputBufferLength = outputLength;
  Send(top, *request);
  return request;
}

Result Bench::DeviceControl(Handle handle, ULONG code, const std::vector<UCHAR>& input,
                            ULONG outputLength) {
  auto request = SendDeviceControl(handle, code, input, outputLength);
  request->Wait();
  return {request->Status(), request->BytesReturned(), request->Output()};
}

std::unique_ptr<Request> Bench::SendRead(Handle handle, ULONG length, LONGLONG offset) {
  PDEVICE_OBJECT top = handle.file->DeviceObject;
  auto request = MakeRequest(top, IRP_MJ_READ, 0, handle.file);
  request->state_->buffer.assign(length, 0);
  request->state_->outputLength = length;
  PIRP irp = request->state_->irp;
  irp->AssociatedIrp.SystemBuffer = length ? request->state_->buffer.data() : nullptr;
  // Both pointers name the same memory, so a driver finds the buffer whether it does buffered or
  // direct access to the user address.
  irp->UserBuffer = irp->AssociatedIrp.SystemBuffer;
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->Parameters.Read.Length = length;
  next->Parameters.Read.ByteOffset.QuadPart = offset;
  Send(top, *request);
  return request;
}

std::unique_ptr<Request> Bench::SendWrite(Handle handle, const std::vector<UCHAR>& data,
                                          LONGLONG offset) {
  PDEVICE_OBJECT top = handle.file->DeviceObject;
  auto request = MakeRequest(top, IRP_MJ_WRITE, 0, handle.file);
  // The request keeps its own copy, so the caller's vector may go away while the write is still
  // pending.
  request->state_->buffer = data;
  request->state_->outputLength = 0;
  PIRP irp = request->state_->irp;
  irp->AssociatedIrp.SystemBuffer = data.empty() ? nullptr : request->state_->buffer.data();
  irp->UserBuffer = irp->AssociatedIrp.SystemBuffer;
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->Parameters.Write.Length = static_cast<ULONG>(data.size());
  next->Parameters.Write.ByteOffset.QuadPart = offset;
  Send(top, *request);
  return request;
}

Result Bench::Read(Handle handle, ULONG length, LONGLONG offset) {
  auto request = SendRead(handle, length, offset);
  request->Wait();
  return {request->Status(), request->BytesReturned(), request->Output()};
}

Result Bench::Write(Handle handle, const std::vector<UCHAR>& data, LONGLONG offset) {
  auto request = SendWrite(handle, data, offset);
  request->Wait();
  return {request->Status(), request->BytesReturned(), {}};
}

void Bench::TickTimers() { kernel::TickIoTimers(); }
void Bench::DrainWorkItems() { kernel::DrainWorkQueue(); }
void Bench::HoldWorkItems(bool held) { kernel::HoldWorkQueue(held); }

// Lists the links in the order Open counts them, so a position here serves as its index as long as
// no interface is enabled or disabled in between.
std::vector<std::u16string> Bench::EnabledInterfaces(const GUID& interfaceClass) const {
  std::vector<std::u16string> links;
  for (auto& [link, pdo] : kernel::EnabledInterfaces(interfaceClass)) links.push_back(link);
  return links;
}

}  // namespace kernel::bench
