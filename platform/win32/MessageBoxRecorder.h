// Test support: a message box handler that answers every box at once and keeps what it showed.
// While a recorder lives it is the installed handler; its destructor puts the previous one back.
// Boxes may come from any thread.
//
//   win32::MessageBoxRecorder boxes(IDOK);
//   ShowErrorMsg(5);
//   EXPECT_EQ(boxes.Last().text, "Initializing Error!");
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/MessageBox.h"

namespace win32 {

class MessageBoxRecorder {
 public:
  struct Box {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT buttons = 0;  // type & MB_TYPEMASK
    UINT icon = 0;     // type & MB_ICONMASK
    UINT type = 0;     // the whole type as given
  };

  // Installs the recorder; every box is answered with answer unless queued answers are waiting.
  explicit MessageBoxRecorder(int answer = IDOK) : m_answer(answer) {
    m_previous = SetMessageBoxHandler(
        [this](HWND owner, const std::string& text, const std::string& caption, UINT type) {
          return Record(owner, text, caption, type);
        });
  }
  ~MessageBoxRecorder() { SetMessageBoxHandler(std::move(m_previous)); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // The answer for every box after the queued ones.
  void SetAnswer(int answer) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_answer = answer;
  }
  // Answers for the next boxes, one each, in this order.
  void QueueAnswers(std::initializer_list<int> answers) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queued.insert(m_queued.end(), answers.begin(), answers.end());
  }

  std::vector<Box> Boxes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_boxes;
  }
  std::size_t Count() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_boxes.size();
  }
  // The last box shown; an empty box when none was.
  Box Last() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_boxes.empty() ? Box{} : m_boxes.back();
  }
  // The texts of all boxes shown, in order.
  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> texts;
    for (const Box& box : m_boxes) texts.push_back(box.text);
    return texts;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_boxes.clear();
  }

 private:
  int Record(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_boxes.push_back(Box{owner, text, caption, type & MB_TYPEMASK, type & MB_ICONMASK, type});
    if (m_queued.empty()) return m_answer;
    int answer = m_queued.front();
    m_queued.pop_front();
    return answer;
  }

  MessageBoxHandler m_previous;
  // Protects the fields below.
  mutable std::mutex m_lock;
  int m_answer;
  std::deque<int> m_queued;
  std::vector<Box> m_boxes;
};

}  // namespace win32
