// A FAT or exFAT file system of its own, in an image mounted through FUSE
// (fusefat, exfat-fuse) for a test: the kernel here may have no FAT driver.
// Needs root; skipReason() says why where it cannot be had.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/temp_folder.h"

namespace fuse_test {

// The sbin folders are added because the mkfs and mount tools often live there, outside an
// ordinary PATH. The braces make the redirection cover a whole chain of commands. True means exit
// status 0.
inline bool run(const std::string& command) {
    return std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; { " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

enum class Kind { Fat, Exfat };

// The constructor mounts and the destructor undoes it. A test must look at skipReason() first: it
// is empty exactly when the mount succeeded, and only then do the other methods reach the mounted
// file system.
class FuseFileSystem {
public:
    explicit FuseFileSystem(Kind kind) {
        const bool fat = kind == Kind::Fat;
        if (::geteuid() != 0) {
            skipReason_ = "needs root to mount a file system of its own";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            skipReason_ = "no /dev/fuse here";
            return;
        }
        const char* tools = fat ? "command -v mkfs.vfat && command -v fusefat"
                                : "command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup";
        if (!run(tools)) {
            skipReason_ = fat ? "fusefat or mkfs.vfat (fusefat, dosfstools) is not installed"
                              : "exfat-fuse or mkfs.exfat (exfat-fuse, exfatprogs) is not installed";
            return;
        }
        const std::string image = folder_ / "image";
        std::filesystem::create_directory(mount_);
        if (!run("truncate -s 16M " + image) || !run((fat ? "mkfs.vfat " : "mkfs.exfat ") + image)) {
            skipReason_ = "the image could not be made";
            return;
        }
        // exfat-fuse wants a block device; fusefat takes the image itself.
        if (fat) {
            // The time limit turns a mount that hangs into a skipped test.
            mounted_ = run("timeout 20 fusefat -o rw+ " + image + " " + mount_.string());
        } else {
            const std::string device = folder_ / "device";
            // losetup picks a free loop device and prints its name, which is caught in a file
            // because run() returns only success or failure.
            if (run("losetup -f --show " + image + " >" + device + " 2>&1 </dev/null; test -s " + device)) {
                // Kept in the member even if the mount then fails, so the destructor can still
                // detach the device. The newline has to go, since the name is put into further
                // commands.
                loop_ = testing_support::readWhole(device);
                while (!loop_.empty() && loop_.back() == '\n') loop_.pop_back();
                mounted_ = run("timeout 20 mount.exfat-fuse " + loop_ + " " + mount_.string());
            }
        }
        if (!mounted_) skipReason_ = std::string(fat ? "fusefat" : "exfat-fuse") + " could not mount the image here";
    }
    ~FuseFileSystem() {
        // The order matters: unmount, then detach the device below, and only after this body is
        // the temporary folder with the image destroyed.
        if (mounted_) run("umount " + mount_.string() + " || fusermount -u " + mount_.string());
        if (!loop_.empty()) run("losetup -d " + loop_);
    }
    // A copy would unmount and detach the same things a second time.
    FuseFileSystem(const FuseFileSystem&) = delete;
    FuseFileSystem& operator=(const FuseFileSystem&) = delete;

    const std::string& skipReason() const { return skipReason_; }
    std::string operator/(const std::string& name) const { return (mount_ / name).string(); }
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(mount_)) result.insert(entry.path().filename());
        return result;
    }
    void clear() const {
        // remove() takes files and empty folders; a folder with content makes it throw.
        for (const auto& entry : std::filesystem::directory_iterator(mount_)) std::filesystem::remove(entry.path());
    }

private:
    // Must stay before mount_, whose initial value is built from it.
    testing_support::TempFolder folder_;
    std::filesystem::path mount_ = folder_.path() / "mnt";
    std::string loop_;
    std::string skipReason_;
    bool mounted_ = false;
};

}  // namespace fuse_test
