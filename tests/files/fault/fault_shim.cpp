// An LD_PRELOAD library for the save's fault tests: it stands in front of the
// C library calls a save makes and, once the program has armed it, logs each
// call (name and result) to the file in ESTRANZO_FAULT_LOG, kills the process
// with SIGKILL right after the call numbered ESTRANZO_FAULT_KILL_AFTER, and
// fails every call named in ESTRANZO_FAULT_FAIL ("name:errno,...") without
// making it. Only raw system calls are used for its own work, so it never
// meets itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// While this is false the wrappers only pass calls on, so what the program does before and after
// the save is neither counted nor made to fail.
bool armed = false;
// Stays -1 when no log is asked for, and logLine then does nothing.
int logFd = -1;
long calls = 0;
// 0 means no kill: the count is raised before it is compared, so it is at least 1.
long killAfter = 0;

// Each line goes straight to the kernel without a buffer, so the log is complete up to the call
// after which the process is killed.
void logLine(const char* name, long result) {
    if (logFd < 0) return;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %ld\n", name, result);
    if (n > 0) ::syscall(SYS_write, logFd, line, static_cast<size_t>(n));
}

// The errno a call of this name is to fail with, or 0.
int failureOf(const char* name) {
    const char* rules = std::getenv("ESTRANZO_FAULT_FAIL");
    if (!rules) return 0;
    const size_t length = std::strlen(name);
    for (const char* at = rules; *at;) {
        // The colon check stops a name from matching the start of a longer one: "open" does not
        // match "open-nameless:13", where '-' follows. With "fallocate:95,posix_fallocate:28", a
        // lookup of posix_fallocate skips the first rule and returns 28, as atoi stops at the
        // first character that is no digit. The first matching rule wins.
        if (std::strncmp(at, name, length) == 0 && at[length] == ':') return std::atoi(at + length + 1);
        const char* comma = std::strchr(at, ',');
        if (!comma) break;
        at = comma + 1;
    }
    return 0;
}

// RTLD_NEXT looks only in the libraries loaded after this one, which gives the C library's
// function and not the wrapper of the same name. F is not checked against the symbol, so it must
// match the real signature.
template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Runs `call` unless it is to fail, logs it, and dies after it if its turn has come.
template <typename Call>
auto around(const char* name, Call call) -> decltype(call()) {
    if (!armed) return call();
    decltype(call()) result;
    if (const int error = failureOf(name)) {
        result = static_cast<decltype(result)>(-1);
        errno = error;
        // A staged failure is logged as the negated errno, such as -28, whereas a real failure
        // shows the call's own result, -1. The log thus tells the two apart.
        logLine(name, -error);
    } else {
        result = call();
        logLine(name, static_cast<long>(result));
    }
    // Refused calls count too, so a call's number does not depend on whether it failed. The kill
    // comes after the logging, when the call has had its full effect, and SIGKILL leaves the
    // program no chance to clean up.
    if (++calls == killAfter) ::syscall(SYS_kill, ::getpid(), SIGKILL);
    return result;
}

// posix_fallocate reports its error as its result, not in errno.
template <typename Call>
int aroundReturningError(const char* name, Call call) {
    if (!armed) return call();
    int result;
    if (const int error = failureOf(name)) {
        // The positive error number is the result itself. The log line negates it, so 28 is
        // written as -28 and success as 0, for staged and real failures alike.
        result = error;
    } else {
        result = call();
    }
    logLine(name, -result);
    if (++calls == killAfter) ::syscall(SYS_kill, ::getpid(), SIGKILL);
    return result;
}

// A nameless file's open is a call of its own, so a test can refuse it alone.
const char* nameOfOpen(int flags) {
#ifdef O_TMPFILE
    // O_TMPFILE contains the O_DIRECTORY bit, so all its bits are compared. A plain non-zero test
    // would also take the opening of a folder for a nameless file.
    if ((flags & O_TMPFILE) == O_TMPFILE) return "open-nameless";
#endif
    return "open";
}

}  // namespace

extern "C" {

// Has C linkage so that the program can declare it as a weak symbol, which is null when this
// library is not preloaded. The environment is read here, so the variables must be set before the
// call. The log is opened for appending, and lines already in it stay.
void estranzo_fault_arm() {
    if (const char* path = std::getenv("ESTRANZO_FAULT_LOG"))
        logFd =
            static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (const char* n = std::getenv("ESTRANZO_FAULT_KILL_AFTER")) killAfter = std::atol(n);
    armed = true;
}

// Leaves the count and the log as they are; arming again would go on from the same number.
void estranzo_fault_disarm() { armed = false; }

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const auto mode = static_cast<mode_t>(va_arg(args, unsigned));
    va_end(args);
    // Looked up on the first call only and kept for later ones; the other wrappers do the same.
    static const auto next = real<int (*)(const char*, int, ...)>("open");
    return around(nameOfOpen(flags), [&] { return next(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const auto mode = static_cast<mode_t>(va_arg(args, unsigned));
    va_end(args);
    // The real open64 is called, but the call is logged and matched under the same names as open.
    // Rules and logs therefore do not depend on which of the two symbols the program was linked
    // to; mkstemp64 and fcntl64 follow the same pattern.
    static const auto next = real<int (*)(const char*, int, ...)>("open64");
    return around(nameOfOpen(flags), [&] { return next(path, flags, mode); });
}

int mkstemp(char* pattern) {
    static const auto next = real<int (*)(char*)>("mkstemp");
    return around("mkstemp", [&] { return next(pattern); });
}

int mkstemp64(char* pattern) {
    static const auto next = real<int (*)(char*)>("mkstemp64");
    return around("mkstemp", [&] { return next(pattern); });
}

int fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    static const auto next = real<int (*)(int, int, ...)>("fcntl");
    // The third argument is passed on untouched, since its meaning depends on the command.
    return around("fcntl", [&] { return next(fd, command, argument); });
}

int fcntl64(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    static const auto next = real<int (*)(int, int, ...)>("fcntl64");
    return around("fcntl", [&] { return next(fd, command, argument); });
}

ssize_t pread(int fd, void* buffer, size_t size, off_t at) {
    static const auto next = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return around("pread", [&] { return next(fd, buffer, size, at); });
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t at) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return around("pwrite", [&] { return next(fd, buffer, size, at); });
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    return around("write", [&] { return next(fd, buffer, size); });
}

int fallocate(int fd, int mode, off_t at, off_t length) {
    static const auto next = real<int (*)(int, int, off_t, off_t)>("fallocate");
    return around("fallocate", [&] { return next(fd, mode, at, length); });
}

int posix_fallocate(int fd, off_t at, off_t length) {
    static const auto next = real<int (*)(int, off_t, off_t)>("posix_fallocate");
    // Through around() a refusal would come back as -1, which is not an error number a caller of
    // posix_fallocate could read.
    return aroundReturningError("posix_fallocate", [&] { return next(fd, at, length); });
}

int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    return around("fsync", [&] { return next(fd); });
}

int ftruncate(int fd, off_t length) {
    static const auto next = real<int (*)(int, off_t)>("ftruncate");
    return around("ftruncate", [&] { return next(fd, length); });
}

int fchown(int fd, uid_t owner, gid_t group) {
    static const auto next = real<int (*)(int, uid_t, gid_t)>("fchown");
    return around("fchown", [&] { return next(fd, owner, group); });
}

int fchmod(int fd, mode_t mode) {
    static const auto next = real<int (*)(int, mode_t)>("fchmod");
    return around("fchmod", [&] { return next(fd, mode); });
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    static const auto next = real<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    return around("fsetxattr", [&] { return next(fd, name, value, size, flags); });
}

int fremovexattr(int fd, const char* name) {
    static const auto next = real<int (*)(int, const char*)>("fremovexattr");
    return around("fremovexattr", [&] { return next(fd, name); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return around("linkat", [&] { return next(fromDir, from, toDir, to, flags); });
}

int rename(const char* from, const char* to) {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    return around("rename", [&] { return next(from, to); });
}

int unlink(const char* path) {
    static const auto next = real<int (*)(const char*)>("unlink");
    return around("unlink", [&] { return next(path); });
}

int close(int fd) {
    static const auto next = real<int (*)(int)>("close");
    // A refused close never reaches the kernel, so the descriptor stays open.
    return around("close", [&] { return next(fd); });
}

int syncfs(int fd) {
    static const auto next = real<int (*)(int)>("syncfs");
    return around("syncfs", [&] { return next(fd); });
}

}  // extern "C"
