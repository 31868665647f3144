// Loading libraries by bare name: the program's folder first, then the system's library path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/Module.h"

namespace {

const std::string kFixtures = VEXO_FIXTURE_DIR;

// The test runs with fixtures/partial on the system's library path (LD_LIBRARY_PATH): its ZRV31
// lacks init_board, the one in fixtures/full has it.
bool HasInitBoard(HMODULE module) { return GetProcAddress(module, "init_board") != nullptr; }

TEST(LoadLibraryByName, LooksInTheProgramFolderFirstThenOnTheSystemPath) {
  // The test program's own folder holds no card library: the system path's one is found.
  HMODULE fromPath = LoadLibrary("ZRV31");
  ASSERT_NE(fromPath, nullptr);
  EXPECT_FALSE(HasInitBoard(fromPath));

  win32::SetLibraryFolderForTesting(kFixtures + "/full");
  HMODULE beside = LoadLibrary("ZRV31");
  win32::SetLibraryFolderForTesting("");
  ASSERT_NE(beside, nullptr);
  EXPECT_TRUE(HasInitBoard(beside));
  EXPECT_NE(GetProcAddress(beside, "check_SD"), nullptr);
  EXPECT_EQ(GetProcAddress(beside, "check_sd"), nullptr);  // exact spelling only
  EXPECT_EQ(FreeLibrary(beside), TRUE);
  EXPECT_EQ(FreeLibrary(fromPath), TRUE);
}

TEST(LoadLibraryByName, RefusesWhatCannotBeLoaded) {
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(LoadLibrary(""), nullptr);
  EXPECT_EQ(LoadLibrary("NoSuchCardLibrary"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "auto_set"), nullptr);
  EXPECT_EQ(FreeLibrary(nullptr), FALSE);

  // A name with a folder is taken as the file to open.
  HMODULE direct = LoadLibrary((kFixtures + "/full/libZRV31.so").c_str());
  ASSERT_NE(direct, nullptr);
  FreeLibrary(direct);
}

TEST(ProgramFileName, IsThePathOfTheRunningProgram) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileName(nullptr, path, sizeof path);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::strlen(path), n);
  EXPECT_NE(std::string(path).find("platform_win32_Module_test"), std::string::npos);
  EXPECT_EQ(win32::ProgramFolder() + "/platform_win32_Module_test", path);

  char small[5];
  EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 4u);
  EXPECT_EQ(std::strlen(small), 4u);
  EXPECT_EQ(GetModuleFileName(nullptr, small, 0), 0u);
}

}  // namespace
