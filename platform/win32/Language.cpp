// The system language from the environment's locale.
#include "platform/win32/Language.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Set by tests, read by any thread; 0 when no override is set.
std::atomic<LANGID> g_languageOverride{0};

// Protects the field below; held only to copy or swap it, never while the source runs.
std::mutex g_uiSourceLock;
win32::UiLanguageSource g_uiSource;

// The locale that messages are shown in, as POSIX chooses it.
const char* MessageLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

bool IsChinesePrc(const char* locale) {
  if (std::strncmp(locale, "zh_CN", 5) != 0) return false;
  char next = locale[5];
  return next == '\0' || next == '.' || next == '@';
}

}  // namespace

namespace win32 {
void SetSystemLanguageForTesting(LANGID id) { g_languageOverride.store(id); }

UiLanguageSource SetUiLanguageSource(UiLanguageSource source) {
  std::lock_guard<std::mutex> lock(g_uiSourceLock);
  return std::exchange(g_uiSource, std::move(source));
}

LANGID UiLanguage() {
  UiLanguageSource source;
  {
    std::lock_guard<std::mutex> lock(g_uiSourceLock);
    source = g_uiSource;
  }
  return source ? source() : GetSystemDefaultLangID();
}
}  // namespace win32

LANGID GetSystemDefaultLangID() {
  LANGID forced = g_languageOverride.load();
  if (forced != 0) return forced;
  return IsChinesePrc(MessageLocale()) ? win32::kLangIdChinesePrc : win32::kLangIdEnglishUs;
}
