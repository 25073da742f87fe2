// A save made by a process of its own (tests/files/fault/save_file_main.cpp),
// with the fault library preloaded: it can be killed after any call of the
// save, or have calls fail, and the test looks at what is left.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace save_process {

// Where the fault library cannot be preloaded (another architecture under an
// emulator) these tests are skipped.
#if defined(ESTRANZO_SAVE_FILE) && defined(ESTRANZO_FAULT_SHIM)
inline constexpr bool kAvailable = true;
inline constexpr const char* kSaveFile = ESTRANZO_SAVE_FILE;
inline constexpr const char* kFaultShim = ESTRANZO_FAULT_SHIM;
#else
inline constexpr bool kAvailable = false;
inline constexpr const char* kSaveFile = "";
inline constexpr const char* kFaultShim = "";
#endif

struct Faults {
    long killAfter = 0;     // SIGKILL right after this call (1 = the first); 0: never
    std::string fail;       // "name:errno,..." calls that fail without being made
    bool asNobody = false;  // run as the unprivileged user nobody (when root; no call log then)
};

struct Call {
    std::string name;
    long result;  // a negative errno for a failure
};

struct Outcome {
    bool killed = false;
    bool saved = false;
    std::string failure;      // why it failed (files::nameOf), when it did
    std::vector<Call> calls;  // what the save called, in order, up to the kill
};

// A save running in a process of its own; finish() waits for it.
class Running {
public:
    Running(const std::string& path, const std::string& bytes, const Faults& faults);
    Outcome finish();

private:
    testing_support::TempFolder logFolder_;
    std::string log_ = logFolder_ / "calls";
    std::string printed_ = logFolder_ / "printed";
    testing_support::TempFolder programs_;
    pid_t child_ = -1;
};

inline Running::Running(const std::string& path, const std::string& bytes, const Faults& faults) {
    const std::string& log = log_;
    const std::string& printed = printed_;
    // The build folder may be out of nobody's reach (a package build's is
    // private): nobody runs copies of the save program and the library.
    std::string saveFile = kSaveFile;
    std::string faultShim = kFaultShim;
    if (faults.asNobody && ::geteuid() == 0) {
        namespace fs = std::filesystem;
        saveFile = programs_ / "save_file";
        faultShim = programs_ / "fault_shim.so";
        fs::copy_file(kSaveFile, saveFile);
        fs::copy_file(kFaultShim, faultShim);
        fs::permissions(programs_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
        constexpr uid_t kNobody = 65534;
        if (faults.asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(127);
        ::setenv("LD_PRELOAD", faultShim.c_str(), 1);
        // The sanitizers' runtime would refuse to come behind a preloaded library.
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        ::setenv("ESTRANZO_FAULT_LOG", log.c_str(), 1);
        ::setenv("ESTRANZO_FAULT_KILL_AFTER", std::to_string(faults.killAfter).c_str(), 1);
        ::setenv("ESTRANZO_FAULT_FAIL", faults.fail.c_str(), 1);
        ::execl(saveFile.c_str(), saveFile.c_str(), path.c_str(), bytes.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    child_ = child;
}

inline Outcome Running::finish() {
    const pid_t child = child_;
    const std::string& log = log_;
    const std::string& printed = printed_;
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(outcome.killed || (WIFEXITED(status) && WEXITSTATUS(status) <= 1)) << "status " << status;
    outcome.saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.failure = testing_support::readWhole(printed);
    if (outcome.failure.ends_with('\n')) outcome.failure.pop_back();
    std::istringstream lines(testing_support::readWhole(log));
    Call call;
    while (lines >> call.name >> call.result) outcome.calls.push_back(call);
    return outcome;
}

inline Outcome save(const std::string& path, const std::string& bytes, const Faults& faults = {}) {
    return Running(path, bytes, faults).finish();
}

}  // namespace save_process
