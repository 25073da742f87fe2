// The console's events as the system delivers them: the handler runs on a
// thread of its own, so the tests call it from one.
#include "windows/console_events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using windows::ConsoleEvents;

TEST(ConsoleEvents, CtrlCAndCtrlBreakWakeTheWaitAndAreTakenOnce) {
    ConsoleEvents events;
    EXPECT_FALSE(events.interrupted());
    std::thread([] {
        EXPECT_TRUE(ConsoleEvents::handle(CTRL_C_EVENT));
        EXPECT_TRUE(ConsoleEvents::handle(CTRL_BREAK_EVENT));
    }).join();
    EXPECT_EQ(WaitForSingleObject(events.wakeEvent(), 0), WAIT_OBJECT_0);
    events.rearm();
    EXPECT_TRUE(events.interrupted());
    EXPECT_EQ(events.takeInterrupts(), 2);
    EXPECT_EQ(events.takeInterrupts(), 0);
    EXPECT_EQ(WaitForSingleObject(events.wakeEvent(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // One that comes after the look wakes the next wait.
    std::thread([] { ConsoleEvents::handle(CTRL_C_EVENT); }).join();
    EXPECT_EQ(WaitForSingleObject(events.wakeEvent(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(events.takeInterrupts(), 1);
    EXPECT_EQ(events.ending(), -1);
}

// The system ends the process once the handler returns: it holds until the
// game has put the console back.
TEST(ConsoleEvents, TheEndOfTheConsoleHoldsTheHandlerUntilTheConsoleIsBack) {
    for (DWORD event : {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
        SCOPED_TRACE(event);
        ConsoleEvents events;
        std::atomic<bool> returned{false};
        std::thread handler([&] {
            EXPECT_FALSE(ConsoleEvents::handle(event));  // the system's own handler ends the process
            returned = true;
        });
        ASSERT_EQ(WaitForSingleObject(events.wakeEvent(), 5000), WAIT_OBJECT_0);
        EXPECT_EQ(events.ending(), static_cast<int>(event));
        Sleep(200);
        EXPECT_FALSE(returned);
        events.finished();
        handler.join();
        EXPECT_TRUE(returned);
    }
}

TEST(ConsoleEvents, AHandlerWithoutTheGameLetsTheSystemDecide) { EXPECT_FALSE(ConsoleEvents::handle(CTRL_C_EVENT)); }

}  // namespace
