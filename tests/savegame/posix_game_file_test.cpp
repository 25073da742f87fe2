// A save that the system refuses for a reason only POSIX can stage in-process:
// a file size limit, which the write meets as EFBIG, root too.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "savegame/game_file.h"
#include "support/game_state_text.h"
#include "support/temp_folder.h"

namespace {

TEST(GameFile, ASaveWithoutRoomFailsWithNoSpace) {
    testing_support::TempFolder folder;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 10;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const savegame::Outcome saved = savegame::saveToFile(folder / "hra", testing_support::startState());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(saved.file, files::Failure::NoSpace) << files::nameOf(saved.file);
    EXPECT_EQ(folder.names(), std::set<std::string>{});
}

}  // namespace
