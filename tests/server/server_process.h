// The real dedicated server run headless from a folder of its own (it works beside itself, so
// its settings file and chat log are those of that folder): started in the background, its
// standard output followed, signalled and awaited.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../client/client_test_support.h"
#include "../client/process_figures.h"

namespace servertest {

// What the server tests take from the support of the client tests.
using clienttest::FileExists;
using clienttest::FreeLoopbackPort;
using clienttest::GameListAnswers;
using clienttest::ReadText;
using clienttest::SanitizerBuild;
using clienttest::ScratchFolder;
using clienttest::StandInHttpService;
using clienttest::WaitForFile;
using clienttest::WriteText;

// The server program and the library it loads, linked (or else copied) into folder; returns the
// program's path there.
inline std::string InstallServer(const std::string& folder) {
  clienttest::InstallFiles(folder, {"qxr-server", "libqxrnet.so"});
  return folder + "/qxr-server";
}

// How a server is started besides its folder, arguments and environment.
struct Launch {
  std::string script;      // an input script, written to the folder and used, when not empty
  std::string startIn;     // the working folder it is started from; empty: its own folder
  uid_t user = 0;          // another user and group to run as (root may drop to them); 0: as the
  gid_t group = 0;         // test runs
  std::vector<int> ignoredSignals;  // ignored from the start, as nohup ignores SIGHUP
};

// The environment of a server on the game port, registering with the game-list service at
// gameListHost when one is given.
inline std::map<std::string, std::string> ServerEnvironment(int port, const std::string& gameListHost = "") {
  std::map<std::string, std::string> variables{{"QXR_GAME_PORT", std::to_string(port)}};
  if (!gameListHost.empty()) variables["QXR_GAMELIST_HOST"] = gameListHost;
  return variables;
}

// The environment of a program whose memory a test measures: its port, and (in the sanitizer
// build) no quarantine of freed memory, which would otherwise hold tens of megabytes the program
// has given back.
inline std::map<std::string, std::string> MeasuredEnvironment(int port) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options = asan && *asan ? std::string(asan) + ":" : std::string();
  std::map<std::string, std::string> variables = ServerEnvironment(port);
  variables["ASAN_OPTIONS"] = options + "quarantine_size_mb=0";
  return variables;
}

class ServerProcess {
 public:
  // Starts qxr-server, installed in folder unless it already is (its standard output and error
  // go to stdout.txt and stderr.txt there), with the arguments and extra environment.
  ServerProcess(const std::string& folder, const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment, const Launch& launch)
      : folder_(folder) {
    const std::string scriptPath = folder + "/server_script.txt";
    if (!launch.script.empty()) clienttest::WriteText(scriptPath, launch.script);
    const std::string startIn = launch.startIn.empty() ? folder : launch.startIn;
    const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";

    std::map<std::string, std::string> variables = clienttest::HeadlessEnvironment();
    variables.erase("QXR_FAST");
    if (!launch.script.empty()) variables["QXR_INPUT_SCRIPT"] = scriptPath;
    for (const auto& [name, value] : environment) variables[name] = value;
    clienttest::ChildCommand command(InstallServer(folder), arguments, variables);
    for (int signal : launch.ignoredSignals) command.Ignore(signal);

    pid_ = fork();
    if (pid_ != 0) return;
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFile >= 0) dup2(outFile, 1);
    if (errFile >= 0) dup2(errFile, 2);
    if (launch.user != 0 && (setgroups(0, nullptr) != 0 || setgid(launch.group) != 0 || setuid(launch.user) != 0))
      _exit(125);
    if (chdir(startIn.c_str()) != 0) _exit(126);
    command.Exec();
  }
  ServerProcess(const std::string& folder, const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment, const std::string& script = "")
      : ServerProcess(folder, arguments, environment, WithScript(script)) {}
  ~ServerProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  static Launch WithScript(const std::string& script) {
    Launch launch;
    launch.script = script;
    return launch;
  }

  pid_t Pid() const { return pid_; }
  std::string Output() const { return clienttest::ReadText(folder_ + "/stdout.txt"); }
  std::string Errors() const { return clienttest::ReadText(folder_ + "/stderr.txt"); }

  // The time-outs below are generous for a sanitizer build on a loaded machine.

  // Waits until the standard output holds text; false after timeoutMs.
  bool WaitForOutput(const std::string& text, int timeoutMs = 60000) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Output().find(text) != std::string::npos) return true;
      if (exited_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The last line of its standard output so far ("" before the first).
  std::string LastLine() const {
    std::string text = Output();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t end = text.rfind('\n');
    return end == std::string::npos ? text : text.substr(end + 1);
  }
  // Waits until the last line of its standard output is line; false after timeoutMs.
  bool WaitForLastLine(const std::string& line, int timeoutMs = 60000) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (LastLine() != line) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  void Signal(int signal) const { kill(pid_, signal); }

  // False once the program has ended (it is then awaited; WaitExit gives its exit code).
  bool Running() {
    if (exited_) return false;
    if (waitpid(pid_, &status_, WNOHANG) != pid_) return true;
    exited_ = true;
    return false;
  }

  // Its resident memory (VmRSS) in KB; 0 once it has ended.
  long ResidentKb() const { return clienttest::ResidentKb(pid_); }

  // Its user plus system CPU time so far, in clock ticks (sysconf(_SC_CLK_TCK) a second).
  long CpuTicks() const { return clienttest::CpuTicks(pid_); }

  // The exit code once the program ended by itself within timeoutMs; -1 when it did not end
  // normally (it is killed after the time-out).
  int WaitExit(int timeoutMs = 60000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!exited_) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        exited_ = true;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    exited_ = true;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  // How the program ended, once it has: "exit code N" or "signal N".
  std::string Ending() const {
    if (!exited_) return "running";
    return WIFEXITED(status_) ? "exit code " + std::to_string(WEXITSTATUS(status_))
                              : "signal " + std::to_string(WTERMSIG(status_));
  }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace servertest
