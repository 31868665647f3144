// The key-value text file: line search, conversions, and the atomic save.
#include "core/ConfigFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdlib>

#include "platform/win32/InitOrder.h"
#include "platform/win32/Language.h"
#include "platform/win32/MessageBox.h"

CConfigFile g_ConfigFile VEXO_INIT_CONFIG_FILE;

namespace {

bool IsChinese() { return GetSystemDefaultLangID() == win32::kLangIdChinesePrc; }

// The last part of a path, behind its last slash.
std::string FileNameOf(const std::string& path) {
  std::string::size_type cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void ShowOpenReadFailed(const std::string& path) {
  std::string text = IsChinese()
                         ? "打开配置文件" + FileNameOf(path) + "失败！系统将采用缺省值。"
                         : "Open config file " + path + "failed! System will take default value.";
  MessageBox(nullptr, text.c_str(), nullptr, MB_OK);
}

void ShowOpenWriteFailed(const std::string& path) {
  std::string text = IsChinese() ? "创建配置文件" + path + "失败！"
                                 : "Create config file " + path + " Failed!";
  MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((text[i] | 0x20) != lower[i]) return false;
  return true;
}

// The C locale, for conversions that must not follow the process's locale.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Tests only; GUI thread.
CConfigFile::SaveFault g_saveFault = CConfigFile::SaveFault::kNone;

// The folder part of a path with its slash, empty for a bare name.
std::string FolderOf(const std::string& path) {
  std::string::size_type cut = path.rfind('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The file that a save of path writes: path itself, or for a symbolic link the file it finally
// points to (which need not exist yet). Empty for links that go round in a circle.
std::string LinkTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(4096, '\0');
    ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::string();
    target.resize(static_cast<std::size_t>(length));
    current = target.front() == '/' ? target : FolderOf(current) + target;
  }
  return std::string();
}

// Makes a rename in the folder of path last through a power cut.
void SyncFolderOf(const std::string& path) {
  std::string folder = FolderOf(path);
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool IsNameCharacter(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Removes the new files of earlier saves of target that were never put in its place: a name of
// "<file>.vexosave-" and six letters or digits, a plain file of this user or of the target's
// owner (whose owner a new file takes), not held by a save that is still running.
void RemoveLeftovers(const std::string& target) {
  struct stat saved;
  const uid_t owner = stat(target.c_str(), &saved) == 0 ? saved.st_uid : geteuid();
  const std::string folder = FolderOf(target);
  const std::string prefix = FileNameOf(target) + CConfigFile::kSaveMark;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix ||
        !std::all_of(name.begin() + prefix.size(), name.end(), IsNameCharacter))
      continue;
    int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_uid == geteuid() || info.st_uid == owner) &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dirfd(dir), entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

// Writes text over the old file from its start and cuts it to the text's length. The room for
// the whole text is reserved first, so that a full disk fails before any byte has changed.
bool WriteInPlace(int fd, const std::string& text) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  if (static_cast<off_t>(text.size()) > info.st_size) {
    int error = posix_fallocate(fd, 0, static_cast<off_t>(text.size()));
    // A file system that cannot reserve room is written all the same.
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return false;
  }
  if (g_saveFault == CConfigFile::SaveFault::kKillBeforeReplace) raise(SIGKILL);
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0;
}

}  // namespace

CConfigFile::CConfigFile() = default;

CConfigFile::~CConfigFile() {
  Close();
  std::free(m_pLineBuffer);
}

int CConfigFile::OpenRead(const std::string& path) {
  Close();
  std::FILE* file = path.empty() || IsFolder(path) ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ShowOpenReadFailed(path);
    return 1;
  }
  // Only this object reads the file, so the reads need not lock it.
  __fsetlocking(file, FSETLOCKING_BYCALLER);
  m_pFile = file;
  m_mode = Mode::kRead;
  m_bOpen = true;
  return 0;
}

int CConfigFile::OpenWrite(const std::string& path) {
  Close();
  // A link is saved through: the file written is its target, and the new file lies beside that.
  std::string target = path.empty() || path.back() == '/' ? std::string() : LinkTarget(path);
  // The old file must be one that could be rewritten in place: not a folder, not read-only.
  struct stat old;
  bool exists = !target.empty() && stat(target.c_str(), &old) == 0;
  bool refused = target.empty() ||
                 (exists && (S_ISDIR(old.st_mode) || access(target.c_str(), W_OK) != 0));
  std::string newPath = target + kSaveMark + "XXXXXX";
  int fd = refused ? -1 : mkostemp(newPath.data(), O_CLOEXEC);
  // No new file beside the old one (no right to make a file in the folder, no room for another
  // entry, a name too long for the mark), but the old file itself may be written: in place.
  if (fd < 0 && exists && !refused) {
    int inPlace = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (inPlace >= 0) {
      m_nInPlaceFd = inPlace;
      m_strPath = path;
      m_strTarget = target;
      m_mode = Mode::kWrite;
      m_bOpen = true;
      return 0;
    }
  }
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (file == nullptr) {
    if (fd >= 0) {
      close(fd);
      unlink(newPath.c_str());
    }
    ShowOpenWriteFailed(path);
    return 1;
  }
  // Held until the new file has taken the old one's place: a save that finds it then knows it
  // for a file in use, not a leftover.
  flock(fd, LOCK_EX);
  m_nLockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  // The new file keeps the old one's permissions and owner; a first file gets the usual ones.
  fchmod(fd, exists ? (old.st_mode & 07777) : 0644);
  if (exists && fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only the superuser may give a file away; anyone else's saves are theirs already.
  }
  m_pFile = file;
  m_strPath = path;
  m_strTarget = target;
  m_strNewPath = newPath;
  m_mode = Mode::kWrite;
  m_bOpen = true;
  return 0;
}

int CConfigFile::Close() {
  int result = 0;
  if (m_mode == Mode::kWrite) {
    result = CloseWrite();
  } else if (m_pFile != nullptr) {
    std::fclose(m_pFile);
  }
  m_pFile = nullptr;
  m_strPath.clear();
  m_strTarget.clear();
  m_strNewPath.clear();
  m_bWriteFailed = false;
  m_mode = Mode::kClosed;
  m_bOpen = false;
  return result;
}

int CConfigFile::CloseWrite() {
  bool written = false;
  if (m_nInPlaceFd >= 0) {
    written = !m_bWriteFailed && WriteInPlace(m_nInPlaceFd, m_strInPlaceText);
    written = close(m_nInPlaceFd) == 0 && written;
    m_nInPlaceFd = -1;
    std::string().swap(m_strInPlaceText);
  } else {
    written = !m_bWriteFailed && std::fflush(m_pFile) == 0 && !std::ferror(m_pFile) &&
              fsync(fileno(m_pFile)) == 0;
    written = std::fclose(m_pFile) == 0 && written;
    m_pFile = nullptr;
    if (written && g_saveFault == SaveFault::kKillBeforeReplace) raise(SIGKILL);
    written = written && std::rename(m_strNewPath.c_str(), m_strTarget.c_str()) == 0;
    if (written) {
      SyncFolderOf(m_strTarget);
    } else {
      unlink(m_strNewPath.c_str());
    }
    if (m_nLockFd >= 0) close(m_nLockFd);
    m_nLockFd = -1;
  }
  if (!written) {
    ShowOpenWriteFailed(m_strPath);
    return 1;
  }
  RemoveLeftovers(m_strTarget);
  return 0;
}

bool CConfigFile::ReadLine(std::string_view& line) {
  ssize_t length = getline(&m_pLineBuffer, &m_nLineCapacity, m_pFile);
  // The end of the file; a read error ends the search the same way.
  if (length <= 0) return false;
  std::size_t size = static_cast<std::size_t>(length);
  if (m_pLineBuffer[size - 1] == '\n') --size;
  if (size > 0 && m_pLineBuffer[size - 1] == '\r') --size;
  line = std::string_view(m_pLineBuffer, size);
  return true;
}

int CConfigFile::Search(std::string_view key, std::string_view& value) {
  // The line is looked at where the reading buffer holds it; the value found stays there until
  // the next line is read.
  std::string_view line;
  while (ReadLine(line)) {
    std::string_view::size_type equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view name = line.substr(0, equals);
    if (name.size() != key.size() + 2 || name.front() != '[' || name.back() != ']' ||
        name.substr(1, key.size()) != key)
      continue;
    value = line.substr(equals + 1);
    return 0;
  }
  return 1;
}

int CConfigFile::Find(std::string_view key, bool fromStart, std::string_view& value) {
  if (!m_bOpen || m_mode != Mode::kRead) return 1;
  if (fromStart) std::rewind(m_pFile);
  return Search(key, value);
}

int CConfigFile::FindValue(std::string_view key, std::string& value) {
  std::string_view found;
  if (Find(key, true, found) != 0) return 1;
  value.assign(found);
  return 0;
}

int CConfigFile::FindNextValue(std::string_view key, std::string& value) {
  std::string_view found;
  if (Find(key, false, found) != 0) return 1;
  value.assign(found);
  return 0;
}

int CConfigFile::ReadInt(std::string_view key, int& value) {
  std::string_view text;
  if (Find(key, true, text) != 0) return 1;
  if (!text.empty()) value = ToInt(text);
  return 0;
}

int CConfigFile::ReadDouble(std::string_view key, double& value) {
  std::string_view text;
  if (Find(key, true, text) != 0) return 1;
  if (!text.empty()) value = ToDouble(text);
  return 0;
}

int CConfigFile::ReadNextInt(std::string_view key, int& value) {
  std::string_view text;
  if (Find(key, false, text) != 0) return 1;
  if (!text.empty()) value = ToInt(text);
  return 0;
}

int CConfigFile::ReadNextDouble(std::string_view key, double& value) {
  std::string_view text;
  if (Find(key, false, text) != 0) return 1;
  if (!text.empty()) value = ToDouble(text);
  return 0;
}

int CConfigFile::ToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated without the sign, held just beyond the int range.
  const long long kHeld = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    magnitude = std::min(kHeld, magnitude * 10 + (text[i] - '0'));
  long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT_MAX) return INT_MAX;
  return static_cast<int>(signedValue);
}

double CConfigFile::ToDouble(std::string_view text) {
  // The longest decimal number at the start: [sign] digits [. digits] [e [sign] digits].
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t unsignedStart = i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {}
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {}
  }
  if (digits == 0) {
    // Infinity and not-a-number, as the writer writes them for values out of range.
    std::string_view rest = text.substr(i, 3);
    // Only a sign may stand before them: ".inf" is no number.
    const bool signOnly = i == unsignedStart;
    if (signOnly && rest.size() == 3 && EqualsIgnoringCase(rest, "inf"))
      return negative ? -HUGE_VAL : HUGE_VAL;
    if (signOnly && rest.size() == 3 && EqualsIgnoringCase(rest, "nan"))
      return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
    return 0.0;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  // The number is converted correctly rounded, as strtod converts it; a value beyond the range
  // of a double (too large, or too small to be held) is left to strtod for its result.
  const char* first = text.data() + unsignedStart;
  const char* last = text.data() + i;
  double magnitude = 0;
  auto [end, error] = std::from_chars(first, last, magnitude, std::chars_format::general);
  if (error == std::errc() && end == last) return negative ? -magnitude : magnitude;
  std::string number(text.substr(start, i - start));
  return strtod_l(number.c_str(), nullptr, CLocale());
}

std::string CConfigFile::FormatInt(int value) {
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string CConfigFile::FormatDouble(double value) {
  // Enough for the largest double written out in full with six decimals.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

int CConfigFile::Write(std::string_view text) {
  if (!m_bOpen || m_mode != Mode::kWrite) return 1;
  // A failed write shows at Close, which then keeps the old file.
  if (m_nInPlaceFd >= 0) {
    m_strInPlaceText.append(text);
    return 0;
  }
  if (std::fwrite(text.data(), 1, text.size(), m_pFile) != text.size()) m_bWriteFailed = true;
  if (g_saveFault == SaveFault::kKillWhileWriting) {
    std::fflush(m_pFile);
    raise(SIGKILL);
  }
  return 0;
}

void CConfigFile::SetSaveFaultForTesting(SaveFault fault) { g_saveFault = fault; }

int CConfigFile::WriteString(std::string_view key, std::string_view text) {
  std::string line;
  line.reserve(key.size() + text.size() + 5);
  line.append("[").append(key).append("]=").append(text).append("\r\n");
  return Write(line);
}

int CConfigFile::WriteInt(std::string_view key, int value) {
  return WriteString(key, FormatInt(value));
}

int CConfigFile::WriteDouble(std::string_view key, double value) {
  return WriteString(key, FormatDouble(value));
}

int CConfigFile::WriteSection(std::string_view name) {
  std::string lines("\r\n[");
  lines.append(name).append("]\r\n\r\n");
  return Write(lines);
}
