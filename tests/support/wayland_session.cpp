// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/wayland_session.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "support/find_on_path.h"

namespace wltest {
namespace {

namespace fs = std::filesystem;

// Runs a private sway compositor for the tests and finds out which process holds its keyboard
// focus. StartSession makes a temporary folder, starts sway through Spawn and waits for its
// sockets to appear before it points the environment at them, so programs started afterwards
// inherit the connection. StopSession ends sway and removes the folder, also after a start that
// failed halfway. The focus functions ask sway through swaymsg and so depend on the SWAYSOCK that
// StartSession sets. The globals hold the one session of this process.
std::string g_skipReason = "the Wayland session was not started";
pid_t g_sway = -1;
fs::path g_dir;

using fixture::FindOnPath;

pid_t Spawn(const std::vector<std::string>& args, uid_t uid, gid_t gid, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, STDIN_FILENO);
  dup2(devnull, STDOUT_FILENO);
  if (!getenv("POLYGLOTTA_WAYLAND_TEST_VERBOSE")) dup2(devnull, STDERR_FILENO);
  // The supplementary groups and the group id go first, since after setuid the child no longer has
  // the right to change them. Program passes the test's own uid, so under root its children skip
  // this step and stay root.
  if (getuid() == 0 && uid != 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
  }
  // putenv keeps the pointer instead of copying the text, which holds here because env lives until
  // execv replaces the process.
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv fails; _exit skips the exit handlers and the stdio buffers that the
  // child inherited from the test.
  _exit(127);
}

QJsonObject Tree() {
  QProcess swaymsg;
  swaymsg.start(QString::fromStdString(FindOnPath("swaymsg")), {"-t", "get_tree", "-r"});
  if (!swaymsg.waitForFinished(3000)) return {};
  return QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object();
}

// Searches depth first for the focused node. A focused node without a pid counts as 0, the same as
// no match, and so does the empty object that Tree returns when swaymsg fails.
int FocusedIn(const QJsonObject& node) {
  if (node.value("focused").toBool()) return node.value("pid").toInt();
  for (const char* key : {"nodes", "floating_nodes"}) {
    for (const auto& child : node.value(key).toArray())
      if (const int pid = FocusedIn(child.toObject())) return pid;
  }
  return 0;
}

}  // namespace

std::string StartSession() {
  const std::string sway = FindOnPath("sway");
  if (sway.empty()) return g_skipReason = "sway is not installed";
  if (FindOnPath("swaymsg").empty()) return g_skipReason = "swaymsg is not installed";
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (uid == 0) {
    const char* name = getenv("POLYGLOTTA_WAYLAND_TEST_USER");
    const passwd* user = getpwnam(name && *name ? name : "nobody");
    if (!user || user->pw_uid == 0)
      return g_skipReason = "sway refuses to run as root, and there is no unprivileged user to run it as";
    uid = user->pw_uid;
    gid = user->pw_gid;
  }
  char pattern[] = "/tmp/polyglotta-wayland-XXXXXX";
  if (!mkdtemp(pattern)) return g_skipReason = "no temporary folder";
  g_dir = pattern;
  const fs::path runtime = g_dir / "runtime";
  fs::create_directory(runtime);
  {
    std::ofstream config(g_dir / "config");
    config << "xwayland disable\n";
  }
  // mkdtemp creates the folder with mode 0700, so the compositor's user could neither enter it nor
  // read the config without these two calls.
  chmod(g_dir.c_str(), 0755);
  chmod((g_dir / "config").c_str(), 0644);
  if (chown(runtime.c_str(), uid, gid) != 0 || chmod(runtime.c_str(), 0700) != 0)
    return g_skipReason = "cannot hand the runtime folder to the compositor's user";

  g_sway = Spawn({sway, "-c", (g_dir / "config").string()}, uid, gid,
                 {"XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + g_dir.string(), "WLR_BACKENDS=headless",
                  "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "WAYLAND_DISPLAY=", "DISPLAY="});
  // sway names its sockets in the runtime folder once it listens.
  fs::path socket, ipc;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && (socket.empty() || ipc.empty())) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(runtime, ec)) {
      const std::string name = entry.path().filename().string();
      // Both names are matched by prefix: "wayland-1" is taken as the socket, while the
      // "wayland-1.lock" beside it is passed over.
      if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) socket = entry.path();
      if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path();
    }
    int status;
    // An early exit of sway ends the wait at once. The child is reaped by then, so g_sway is reset
    // to keep StopSession from signalling a pid that may be in use again.
    if (waitpid(g_sway, &status, WNOHANG) == g_sway) {
      g_sway = -1;
      return g_skipReason = "sway did not start (POLYGLOTTA_WAYLAND_TEST_VERBOSE=1 shows why)";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (socket.empty() || ipc.empty()) {
    StopSession();
    return g_skipReason = "sway opened no socket within 10 s";
  }
  setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
  setenv("SWAYSOCK", ipc.c_str(), 1);
  unsetenv("DISPLAY");
  g_skipReason.clear();
  return {};
}

void StopSession() {
  if (g_sway > 0) {
    kill(g_sway, SIGTERM);
    // Waits for sway to exit before its folder is removed, and leaves no zombie behind.
    waitpid(g_sway, nullptr, 0);
    g_sway = -1;
  }
  std::error_code ec;
  if (!g_dir.empty()) fs::remove_all(g_dir, ec);
  g_dir.clear();
}

const std::string& SkipReason() {
  return g_skipReason;
}

Program::Program(const std::vector<std::string>& args)
    : pid_(Spawn(args, getuid(), getgid(), {"QT_QPA_PLATFORM=wayland"})) {}

Program::~Program() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void Program::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // The pid is reaped and may be reused, so the destructor must not signal it again.
  pid_ = -1;
}

int FocusedPid() {
  return FocusedIn(Tree());
}

bool WaitForFocus(int pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (FocusedPid() == pid) return true;
    // Our own windows are mapped only while Qt's events are handled.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return false;
}

bool Focus(int pid) {
  QProcess swaymsg;
  swaymsg.start(QString::fromStdString(FindOnPath("swaymsg")), {QStringLiteral("[pid=%1] focus").arg(pid)});
  // A zero exit code only says that sway accepted the command; the focus itself is then polled for
  // up to two seconds.
  return swaymsg.waitForFinished(3000) && swaymsg.exitCode() == 0 && WaitForFocus(pid, 2000);
}

}  // namespace wltest
