// CConfigFile: the key-value text file of the parameter file and the program files. One value a
// line, the key in square brackets, an equals sign and the value, no blanks: [Ctrler]=1. A key
// may hold brackets itself ([Unit[0]]=0). Integers are written "%d", doubles "%lf" (six
// decimals), strings as they are; numbers never depend on the process's locale.
//
// On disk every line ends with CR LF; reading also takes lines ended by LF alone. Text is UTF-8.
// A save never loses the old file: OpenWrite writes to a new file beside it, and Close puts that
// file in the old one's place in one rename, only when everything was written; a failed or
// interrupted save leaves the old file whole. A path that is a symbolic link is saved through the
// link: its target is the file replaced, beside the target, and the link stays as it is. When no
// new file can be made beside the old one (a writable file in a folder that the user may not
// write, a name too long to take the mark), the old file is rewritten in place instead, once the whole text is ready and the room
// for it is reserved. The new file beside is named "<file>.vexosave-XXXXXX"; one left behind by
// an interrupted save is removed by the next save of that file that succeeds.
//
// Results are 0 (success, found) and 1 (failure, not found). Every read and write gives 1 when no
// file is open. The open failures show a box in the system's default language (0x804 Chinese,
// otherwise English), whatever the program's own language setting.
//
// One object, g_ConfigFile, serves all loads and saves of the GUI thread; it is opened, used and
// closed within one load or save.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CConfigFile {
 public:
  CConfigFile();
  // Closes the file as Close does.
  virtual ~CConfigFile();
  CConfigFile(const CConfigFile&) = delete;
  CConfigFile& operator=(const CConfigFile&) = delete;

  // Opens the file for reading (closing any open one first). Failure: the open box, 1.
  int OpenRead(const std::string& path);
  // Starts writing the file anew (closing any open one first); the old file stays as it is until
  // Close. Failure (no folder, not writable, empty path): the create box with the exclamation
  // icon, 1.
  int OpenWrite(const std::string& path);
  // Closes the file when one is open. A file being written takes the old one's place now; when
  // any write failed, the old file stays, the new one is discarded, the create box is shown and
  // the result is 1. Otherwise 0, and leftovers of earlier saves of the file are removed.
  int Close();
  bool IsOpen() const { return m_bOpen; }

  // The value of the first line with this key, searched from the start of the file; the position
  // is then just behind that line.
  int FindValue(std::string_view key, std::string& value);
  // The same, searched from the current position. After a miss the position is at the end.
  int FindNextValue(std::string_view key, std::string& value);

  // FindValue or FindNextValue, then the C library's decimal conversion (leading blanks
  // skipped, stops at the first character that does not fit, no digits gives 0). The
  // destination changes only when the key is found with a non-empty value; found and empty
  // gives 0, not found 1.
  int ReadInt(std::string_view key, int& value);
  int ReadDouble(std::string_view key, double& value);
  int ReadNextInt(std::string_view key, int& value);
  int ReadNextDouble(std::string_view key, double& value);

  // Write one value line: "[" key "]=" value and a line end.
  int WriteString(std::string_view key, std::string_view text);
  int WriteInt(std::string_view key, int value);
  int WriteDouble(std::string_view key, double value);
  // Writes an empty line, the section name in square brackets and an empty line.
  int WriteSection(std::string_view name);

  // The conversions of the reads, on their own.
  static int ToInt(std::string_view text);
  static double ToDouble(std::string_view text);
  // The value texts of the writes: "%d" and "%lf" in the C locale.
  static std::string FormatInt(int value);
  static std::string FormatDouble(double value);

  // Tests only: every save from now on kills its own process (SIGKILL) at this point, until kNone.
  enum class SaveFault {
    kNone,
    kKillWhileWriting,   // part of the text written to the new file beside the old one
    kKillBeforeReplace,  // the whole text written, the old file not yet replaced
  };
  static void SetSaveFaultForTesting(SaveFault fault);
  // The mark in the names of the new files beside the old one: "<file>.vexosave-XXXXXX".
  static constexpr const char* kSaveMark = ".vexosave-";

 private:
  enum class Mode { kClosed, kRead, kWrite };

  // The search behind the finds and reads: from the start of the file or from the current
  // position; the value found is a view into the reading buffer, valid until the next read.
  int Find(std::string_view key, bool fromStart, std::string_view& value);
  int Search(std::string_view key, std::string_view& value);
  bool ReadLine(std::string_view& line);
  int Write(std::string_view text);

  int CloseWrite();

  std::FILE* m_pFile = nullptr;
  bool m_bOpen = false;
  Mode m_mode = Mode::kClosed;
  // While writing: the path asked for (shown in the boxes); the file replaced, which is the
  // link's target for a link; and the new file beside it that takes its place, with a second
  // descriptor that holds its lock until the replace, so that no other save takes it for a
  // leftover.
  std::string m_strPath;
  std::string m_strTarget;
  std::string m_strNewPath;
  int m_nLockFd = -1;
  // Writing in place (no new file beside): the old file, open for writing, and the whole text,
  // which is written over it at Close.
  int m_nInPlaceFd = -1;
  std::string m_strInPlaceText;
  bool m_bWriteFailed = false;
  // The reading buffer of the line search, grown as lines need.
  char* m_pLineBuffer = nullptr;
  std::size_t m_nLineCapacity = 0;
};

extern CConfigFile g_ConfigFile;
