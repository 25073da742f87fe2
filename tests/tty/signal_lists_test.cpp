// The signal lists against the manual pages (English and translations), and
// against the signals Linux has.
#include "tty/signal_lists.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/manual_pages.h"

namespace {

using tty::NamedSignal;

std::set<std::string> namesOf(std::initializer_list<std::span<const NamedSignal>> lists) {
    std::set<std::string> names;
    for (const auto& list : lists)
        for (const NamedSignal& s : list) names.insert(s.name);
    return names;
}

// The paragraphs of a manual page's SIGNALS section, each as the set of
// signal names it mentions, and the text of the first.
struct SignalsSection {
    std::vector<std::set<std::string>> paragraphs;
    std::string first;
};

SignalsSection readSignalsSection(const manual_pages::Page& page) {
    SignalsSection section;
    section.paragraphs.emplace_back();
    const std::regex name(R"(\bSIG[A-Z0-9]+\b)");
    for (const std::string& line : manual_pages::section(page, "SIGNALS").lines) {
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

// How each page names the signals that have no names of their own.
const std::map<std::string, std::string> kRealTimeSignals = {
    {"estranzo.6", "real-time signals"},
    {"estranzo.cs.6", "signály reálného času"},
};

TEST(SignalLists, TheManualPagesNameEachListInItsOwnParagraph) {
#ifndef __linux__
    GTEST_SKIP() << "the manual pages describe the signals of Linux";
#endif
    for (const manual_pages::Page& page : manual_pages::allPages()) {
        SCOPED_TRACE(page.path.string());
        const SignalsSection section = readSignalsSection(page);
        ASSERT_EQ(section.paragraphs.size(), 3u) << "the SIGNALS section: ending, ignored, job control";
        EXPECT_EQ(section.paragraphs[0], namesOf({tty::kTerminatingSignals, tty::kFatalSignals}));
        const auto realTime = kRealTimeSignals.find(page.path.filename().string());
        ASSERT_NE(realTime, kRealTimeSignals.end()) << "no wording of the real-time signals for this page";
        EXPECT_NE(section.first.find(realTime->second), std::string::npos);
        EXPECT_EQ(section.paragraphs[1], namesOf({tty::kIgnoredSignals}));
        // With the two that no program can catch, each said what it does.
        std::set<std::string> jobControl = namesOf({tty::kJobControlSignals, tty::kTerminalStopSignals});
        jobControl.insert("SIGSTOP");
        jobControl.insert("SIGKILL");
        EXPECT_EQ(section.paragraphs[2], jobControl);
    }
}

TEST(SignalLists, EverySignalThatWouldEndTheGameIsDecidedOnOnce) {
#ifndef __linux__
    GTEST_SKIP() << "the signal numbers of Linux";
#else
    std::multiset<int> decided;
    for (const auto& list :
         {std::span<const NamedSignal>(tty::kTerminatingSignals), std::span<const NamedSignal>(tty::kJobControlSignals),
          std::span<const NamedSignal>(tty::kTerminalStopSignals), std::span<const NamedSignal>(tty::kIgnoredSignals),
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
