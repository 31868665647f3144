// Where a card library keeps the text that a take function hands back: per calling thread,
// valid there until that thread's next take. Kept in an ordinary map rather than in
// thread-local storage, which a library loaded at run time gets from the loader's dynamic
// blocks, blocks that leak checkers cannot always find their way through.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace cardsim {
// Each library has its own texts, and the map's code, made for a type of this unit alone, is
// not among what the library exports.
namespace {

struct TakenText {
  std::string text;
};

// Keeps text as the calling thread's taken text and returns it.
inline const char* KeepTakenText(std::string text) {
  static std::mutex lock;  // protects the map below
  static std::map<std::thread::id, TakenText> taken;
  std::lock_guard<std::mutex> guard(lock);
  std::string& kept = taken[std::this_thread::get_id()].text;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace
}  // namespace cardsim
