// The signal lists against the manual page, and against the signals Linux has.
#include "tty/signal_lists.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <regex>
#include <initializer_list>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tty::NamedSignal;

std::set<std::string> namesOf(std::initializer_list<std::span<const NamedSignal>> lists) {
    std::set<std::string> names;
    for (const auto& list : lists)
        for (const NamedSignal& s : list) names.insert(s.name);
    return names;
}

// The paragraphs of the manual page's SIGNALS section, each as the set of
// signal names it mentions, and the text of the first.
struct SignalsSection {
    std::vector<std::set<std::string>> paragraphs;
    std::string first;
};

SignalsSection readSignalsSection() {
    std::ifstream page(ESTRANZO_MANUAL_PAGE);
    EXPECT_TRUE(page) << "cannot read " << ESTRANZO_MANUAL_PAGE;
    SignalsSection section;
    bool inside = false;
    std::string line;
    const std::regex name(R"(\bSIG[A-Z0-9]+\b)");
    while (std::getline(page, line)) {
        if (line.starts_with(".SH")) {
            if (inside) break;
            inside = line == ".SH SIGNALS";
            if (inside) section.paragraphs.emplace_back();
            continue;
        }
        if (!inside) continue;
        if (line == ".PP") {
            section.paragraphs.emplace_back();
            continue;
        }
        if (section.paragraphs.size() == 1) section.first += line + "\n";
        for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it)
            section.paragraphs.back().insert(it->str());
    }
    return section;
}

TEST(SignalLists, TheManualPageNamesEachListInItsOwnParagraph) {
#ifndef __linux__
    GTEST_SKIP() << "the manual page describes the signals of Linux";
#endif
    const SignalsSection section = readSignalsSection();
    ASSERT_EQ(section.paragraphs.size(), 3u) << "the SIGNALS section: ending, ignored, job control";
    EXPECT_EQ(section.paragraphs[0], namesOf({tty::kTerminatingSignals, tty::kFatalSignals}));
    EXPECT_NE(section.first.find("real-time signals"), std::string::npos);
    EXPECT_EQ(section.paragraphs[1], namesOf({tty::kIgnoredSignals}));
    // With the two that no program can catch, each said what it does.
    std::set<std::string> jobControl = namesOf({tty::kJobControlSignals, tty::kTerminalStopSignals});
    jobControl.insert("SIGSTOP");
    jobControl.insert("SIGKILL");
    EXPECT_EQ(section.paragraphs[2], jobControl);
}

TEST(SignalLists, EverySignalThatWouldEndTheGameIsDecidedOnOnce) {
#ifndef __linux__
    GTEST_SKIP() << "the signal numbers of Linux";
#else
    std::multiset<int> decided;
    for (const auto& list : {std::span<const NamedSignal>(tty::kTerminatingSignals),
                             std::span<const NamedSignal>(tty::kJobControlSignals),
                             std::span<const NamedSignal>(tty::kTerminalStopSignals),
                             std::span<const NamedSignal>(tty::kIgnoredSignals),
                             std::span<const NamedSignal>(tty::kFatalSignals)})
        for (const NamedSignal& s : list) decided.insert(s.number);
    // Those no program can catch, and those whose default action is to do nothing.
    const std::set<int> leftAlone = {SIGKILL, SIGSTOP, SIGCHLD, SIGURG};
    for (int signo = 1; signo < SIGRTMIN; ++signo) {
        struct sigaction old {};
        if (sigaction(signo, nullptr, &old) != 0) continue;  // reserved by the C library
        if (leftAlone.contains(signo)) {
            EXPECT_EQ(decided.count(signo), 0u) << "signal " << signo;
        } else {
            EXPECT_EQ(decided.count(signo), 1u) << "signal " << signo << " (" << sigabbrev_np(signo) << ")";
        }
    }
#endif
}

}  // namespace
