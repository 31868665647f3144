// Test support for what a test process cannot do to itself and survive, or cannot meet as the
// superuser: a body run in a child process of its own (which may be killed there, or lose its
// rights), reporting a line of text back; and a limit on the size of the files a process writes,
// which fails writes past it as a full disk does.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

struct ChildResult {
  bool killed = false;  // ended by a signal
  int signal = 0;
  int exitCode = -1;
  std::string report;  // what the body returned, when it returned
};

// The user that the child becomes with asUnprivileged when the test runs as the superuser, whose
// rights no folder or file permission limits.
constexpr uid_t kUnprivilegedUser = 65534;

inline bool RunningAsSuperuser() { return geteuid() == 0; }

// Runs body in a child process. With asUnprivileged the child first gives up the superuser's
// rights (nothing to give up otherwise).
inline ChildResult RunInChild(const std::function<std::string()>& body, bool asUnprivileged = false) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    if (asUnprivileged && RunningAsSuperuser() &&
        (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 || setuid(kUnprivilegedUser) != 0))
      _exit(99);
    std::string report = body();
    if (write(pipeEnds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(98);
    _exit(0);
  }
  close(pipeEnds[1]);
  ChildResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.report.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.killed = WIFSIGNALED(status);
  result.signal = result.killed ? WTERMSIG(status) : 0;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Holds file writes of this process to a size for as long as it lives; a write past it fails
// (with the signal it raises ignored), as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  sighandler_t m_oldHandler;
};
