// The system language from the environment's locale, and the tests' override.
#include "platform/win32/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets the three locale variables for one case and restores them afterwards.
class LocaleEnvironment : public testing::Test {
 protected:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      // The optional keeps an unset variable apart from one set to an empty string, so TearDown
      // can restore either. The value is copied into a string because later setenv calls may
      // invalidate the pointer that getenv returned.
      m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (m_saved[i]) setenv(kNames[i], m_saved[i]->c_str(), 1);
      else unsetenv(kNames[i]);
    }
    // Clears the language override too, so that a test that fails halfway cannot pass its language
    // on to the next one.
    win32::SetSystemLanguageForTesting(0);
  }
  // The arguments follow the order of kNames. Null removes the variable while "" sets it to an
  // empty value, two states that the cases below tell apart.
  static void Set(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) setenv(kNames[i], values[i], 1);
      else unsetenv(kNames[i]);
    }
  }
  std::optional<std::string> m_saved[3];
};

// The table fixes where the name must end: zh_CN counts alone or when followed by "." or "@", so
// zh_CN@stroke gives 0x804 but zh_CNX gives 0x409. In the last rows the first variable that is not
// empty decides alone: LC_ALL=en_GB.UTF-8 gives 0x409 although both others name zh_CN.
TEST_F(LocaleEnvironment, ChineseOnlyForThePrcLocale) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    LANGID id;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", 0x804},
      {nullptr, nullptr, "zh_CN", 0x804},
      {nullptr, nullptr, "zh_CN.GB2312", 0x804},
      {nullptr, nullptr, "zh_CN@stroke", 0x804},
      {nullptr, nullptr, "zh_TW.UTF-8", 0x409},
      {nullptr, nullptr, "zh_CNX", 0x409},
      {nullptr, nullptr, "zh", 0x409},
      {nullptr, nullptr, "en_US.UTF-8", 0x409},
      {nullptr, nullptr, "C", 0x409},
      {nullptr, nullptr, nullptr, 0x409},
      // LC_ALL before LC_MESSAGES before LANG; an empty variable counts as unset.
      {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", 0x409},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", 0x804},
      {"", "", "zh_CN.UTF-8", 0x804},
      {"zh_CN.UTF-8", "en_US", nullptr, 0x804},
  };
  for (const Case& c : cases) {
    Set(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(GetSystemDefaultLangID(), c.id)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

// The locale is set to English first, so 0x804 can come only from the override, and 0x409 after
// the 0 shows that the environment is read again.
TEST_F(LocaleEnvironment, OverrideWinsUntilCleared) {
  Set(nullptr, nullptr, "en_US.UTF-8");
  win32::SetSystemLanguageForTesting(win32::kLangIdChinesePrc);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x804);
  win32::SetSystemLanguageForTesting(0);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x409);
}

}  // namespace
