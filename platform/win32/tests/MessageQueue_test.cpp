// The GUI thread's queue: post and pump order, the quit message, posts from another thread, the
// queue's limit, and the installable queue slot.
#include "platform/win32/MessageQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Makes a distinct handle from a number; the tests just compare these handles, so no real window
// is needed.
HWND Window(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

// Any message number will do; the queue does not look at it.
constexpr UINT kMessage = 0x0400;

// Installs a simple queue that keeps every message delivered; the default comes back after.
class MessageQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    // The receiver captures the fixture and writes to its m_delivered, so this queue must not be
    // pumped once the fixture is gone.
    m_queue = std::make_shared<win32::SimpleMessageQueue>(
        [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
          m_delivered.push_back(win32::PostedMessage{hwnd, message, wParam, lParam});
          return 0;
        });
    win32::SetMessageQueue(m_queue);
  }
  // Runs before the fixture's members are destroyed, which takes the receiver out of the slot
  // while m_delivered still exists.
  void TearDown() override { win32::SetMessageQueue(nullptr); }

  // Shared with the slot, so that a test can ask for the pending count and the quit code of the
  // queue it posts to.
  std::shared_ptr<win32::SimpleMessageQueue> m_queue;
  // Written by the receiver, on the thread that pumps (the test's own).
  std::vector<win32::PostedMessage> m_delivered;
};

bool Same(const win32::PostedMessage& a, const win32::PostedMessage& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

TEST_F(MessageQueueTest, EachPumpDeliversTheOldestMessageToItsWindow) {
  const win32::PostedMessage posted[] = {{Window(1), kMessage + 1, 7, -1},
                        {Window(2), kMessage + 2, 0, 42},
                        {Window(1), kMessage + 1, 8, 0},
                        {nullptr, kMessage, 1, 2}};
  for (const win32::PostedMessage& m : posted)
    EXPECT_TRUE(win32::PostMessage(m.hwnd, m.message, m.wParam, m.lParam));
  // The size is asserted before the indexing: it proves that pump i delivered exactly one message,
  // and it keeps m_delivered[i] within bounds.
  for (std::size_t i = 0; i < std::size(posted); ++i) {
    EXPECT_TRUE(win32::SendOnePendingMessage());
    ASSERT_EQ(m_delivered.size(), i + 1) << "one message per pump";
    EXPECT_TRUE(Same(m_delivered[i], posted[i])) << i;
  }
  EXPECT_FALSE(win32::SendOnePendingMessage()) << "nothing left";
  EXPECT_EQ(m_delivered.size(), std::size(posted));
}

// The quit is posted between two ordinary messages. The pump must deliver both, 1 and then 2, and
// return false with the quit still pending; a pump that stopped at the quit would leave
// m_delivered with one entry.
TEST_F(MessageQueueTest, ThePumpLeavesTheQuitMessageForTheMessageLoop) {
  win32::PostMessage(Window(1), kMessage, 1, 0);
  win32::PostQuitMessage(0);
  win32::PostMessage(Window(1), kMessage, 2, 0);
  EXPECT_EQ(m_queue->QuitCode(), 0);
  while (win32::SendOnePendingMessage()) {
  }
  ASSERT_EQ(m_delivered.size(), 2u);
  EXPECT_EQ(m_delivered[1].wParam, 2u);
  EXPECT_EQ(m_queue->QuitCode(), 0) << "the quit is still pending";
}

// The receiver posts from inside its own delivery, so the queue must accept a post while it is
// delivering. Message 1 adds message 3 behind the waiting 2, giving 1, 2, 3; as only wParam 1
// posts again, the pump loop ends.
TEST_F(MessageQueueTest, ReceiverMayPostAndItsMessageComesLast) {
  auto queue = std::make_shared<win32::SimpleMessageQueue>(
      [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        m_delivered.push_back(win32::PostedMessage{hwnd, message, wParam, lParam});
        if (wParam == 1) win32::PostMessage(hwnd, message, 3, 0);
        return 0;
      });
  // Takes the place of the fixture's queue in the slot; TearDown removes this one in the same way.
  win32::SetMessageQueue(queue);
  win32::PostMessage(Window(1), kMessage, 1, 0);
  win32::PostMessage(Window(1), kMessage, 2, 0);
  while (win32::SendOnePendingMessage()) {
  }
  ASSERT_EQ(m_delivered.size(), 3u);
  EXPECT_EQ(m_delivered[0].wParam, 1u);
  EXPECT_EQ(m_delivered[1].wParam, 2u);
  EXPECT_EQ(m_delivered[2].wParam, 3u);
}

TEST_F(MessageQueueTest, PostsFromAnotherThreadArriveInOrderWhilePumping) {
  constexpr WPARAM kCount = 2000;
  // The poster retries when a full queue refuses its message, and the loop below yields when the
  // queue is empty, so neither side depends on the other's speed. The receiver runs on the pumping
  // thread, so m_delivered needs no lock.
  std::thread poster([] {
    for (WPARAM i = 0; i < kCount; ++i)
      while (!win32::PostMessage(Window(3), kMessage, i, 0)) std::this_thread::yield();
  });
  while (m_delivered.size() < kCount)
    if (!win32::SendOnePendingMessage()) std::this_thread::yield();
  poster.join();
  // Message i carries wParam i, so a swapped, lost or doubled message shows at the first index
  // where the two differ.
  for (WPARAM i = 0; i < kCount; ++i) ASSERT_EQ(m_delivered[i].wParam, i);
}

// Posts numbered from 0 fill the queue to kLimit, and the next is refused. The pump then delivers
// 0, so the refusal did not push out the oldest message, and the place it frees takes the message
// refused before.
TEST_F(MessageQueueTest, AFullQueueRefusesAndKeepsWhatItHolds) {
  for (std::size_t i = 0; i < win32::SimpleMessageQueue::kLimit; ++i)
    ASSERT_TRUE(win32::PostMessage(Window(1), kMessage, i, 0));
  EXPECT_FALSE(win32::PostMessage(Window(1), kMessage, 99999, 0));
  EXPECT_EQ(m_queue->PendingCount(), win32::SimpleMessageQueue::kLimit);
  EXPECT_TRUE(win32::SendOnePendingMessage());
  EXPECT_EQ(m_delivered.front().wParam, 0u);
  EXPECT_TRUE(win32::PostMessage(Window(1), kMessage, 99999, 0)) << "room again after a pump";
}

TEST(MessageQueueSlot, InstallingReturnsThePreviousAndNullRestoresTheDefault) {
  auto first = std::make_shared<win32::SimpleMessageQueue>();
  auto second = std::make_shared<win32::SimpleMessageQueue>();
  // Null stands for the default queue here as well, so this expects that no earlier test left a
  // queue installed.
  EXPECT_EQ(win32::SetMessageQueue(first), nullptr);
  EXPECT_EQ(win32::SetMessageQueue(second), first);
  win32::PostMessage(Window(1), kMessage, 0, 0);
  win32::PostQuitMessage(3);
  // Posts go to the installed queue alone, and the replaced one gets nothing. The quit is kept
  // apart from the messages: second has one pending although a quit was posted too.
  EXPECT_EQ(first->PendingCount(), 0u);
  EXPECT_EQ(second->PendingCount(), 1u);
  EXPECT_EQ(second->QuitCode(), 3);
  EXPECT_EQ(win32::SetMessageQueue(nullptr), second);
  // The default queue has no receiver: what it is given is pumped and dropped.
  win32::PostMessage(Window(1), kMessage, 0, 0);
  EXPECT_TRUE(win32::SendOnePendingMessage());
  EXPECT_FALSE(win32::SendOnePendingMessage());
  // Its message from before is still waiting, so the pumps above drew from the default queue and
  // not from the one taken out.
  EXPECT_EQ(second->PendingCount(), 1u);
}

}  // namespace
