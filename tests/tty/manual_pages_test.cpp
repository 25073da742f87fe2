// The manual pages (docs/estranzo.6 and every translation docs/estranzo.*.6)
// against the program: the options they list are the command line's, and the
// signals of their SIGNALS paragraphs are the ones the relay ends the game on,
// ignores, and suspends or redraws on.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tty/command_line.h"
#include "tty/signal_relay.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// One .SH section: its heading without quotation marks, and the raw roff lines up to the next .SH.
struct Section {
    std::string heading;
    std::vector<std::string> lines;
};

struct Page {
    fs::path path;
    std::vector<Section> sections;
};

// Splits the page at its .SH lines and drops what stands before the first one. A file that cannot
// be opened gives a page without sections, not an error; section() then throws when asked for one.
Page readPage(const fs::path& path) {
    Page page{path, {}};
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH ")) {
            std::string heading = line.substr(4);
            // Quotation marks go, so that a heading compares equal whether or not the page quotes
            // it: .SH "A B" becomes A B.
            std::erase(heading, '"');
            page.sections.push_back({heading, {}});
        } else if (!page.sections.empty()) {
            page.sections.back().lines.push_back(line);
        }
    }
    return page;
}

// The English page and its translations, the English one first.
std::vector<Page> manualPages() {
    const fs::path docs = ESTRANZO_DOCS_DIR;
    std::vector<Page> pages{readPage(docs / "estranzo.6")};
    // A directory is listed in no particular order; the set sorts the paths, so the translations
    // are checked in the same order on every run.
    std::set<fs::path> translations;
    for (const auto& entry : fs::directory_iterator(docs)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("estranzo.") && name.ends_with(".6") && name != "estranzo.6")
            translations.insert(entry.path());
    }
    for (const fs::path& path : translations) pages.push_back(readPage(path));
    return pages;
}

// A translation has the English page's sections in the same order, so the
// English heading finds the section in every page.
const Section& section(const Page& page, const std::string& englishHeading) {
    // Read on the first call and kept for the later ones. Only the position of the heading is
    // taken from this page: if it is the fifth section here, the fifth section of the given page
    // is returned, whatever its own heading says.
    static const Page english = readPage(fs::path(ESTRANZO_DOCS_DIR) / "estranzo.6");
    for (std::size_t i = 0; i < english.sections.size(); ++i)
        if (english.sections[i].heading == englishHeading && i < page.sections.size()) return page.sections[i];
    // Reached when the English page lacks the heading or the given page has too few sections; the
    // exception fails the test that asked.
    throw std::runtime_error(page.path.string() + ": no section " + englishHeading);
}

// Collects every match on each line by itself, so a name broken across two lines is not found. The
// result is a set: order and repetition on the page do not count. Roff's escaped hyphen is turned
// into a plain one, so \-\-name is stored as --name and compares equal to the program's spelling.
Names matches(const std::vector<std::string>& lines, const std::regex& pattern) {
    Names names;
    for (const std::string& line : lines)
        for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern); it != std::sregex_iterator(); ++it)
            names.insert(std::regex_replace(it->str(), std::regex(R"(\\-)"), "-"));
    return names;
}

Names optionsIn(const Section& section) {
    // The long form is tried first and consumed whole, so its second hyphen does not start a short
    // option. The lookahead accepts \-x but not \-xyz. Inside a long name only a plain hyphen
    // matches; an escaped one would cut the name short there.
    return matches(section.lines, std::regex(R"(\\-\\-[a-z][a-z-]*|\\-[A-Za-z](?![A-Za-z]))"));
}

// The signal names of each paragraph of a section.
std::vector<Names> signalParagraphs(const Section& section) {
    std::vector<Names> paragraphs;
    std::vector<std::string> paragraph;
    // Any whole upper-case word that starts with SIG counts, which would include SIGNALS; the
    // section's heading is not among its lines, so it does not get in.
    const std::regex name(R"(\bSIG[A-Z0-9]+\b)");
    for (const std::string& line : section.lines) {
        // Only a line that is exactly .PP separates paragraphs, so two of them make three
        // paragraphs. One directly after the heading would put an empty set first and shift the
        // rest.
        if (line == ".PP") {
            paragraphs.push_back(matches(paragraph, name));
            paragraph.clear();
        } else {
            paragraph.push_back(line);
        }
    }
    // No .PP follows the last paragraph, so it is added here.
    paragraphs.push_back(matches(paragraph, name));
    return paragraphs;
}

TEST(ManualPages, TheTranslationsHaveTheEnglishPagesSections) {
    const std::vector<Page> pages = manualPages();
    // With the English page alone, the loop below would only compare it with itself.
    ASSERT_GE(pages.size(), 2u) << "no translation of the manual page in " << ESTRANZO_DOCS_DIR;
    // A section added to or removed from the English page needs this number changed too.
    ASSERT_EQ(pages[0].sections.size(), 13u);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.path.string());
        EXPECT_EQ(page.sections.size(), pages[0].sections.size());
        EXPECT_EQ(signalParagraphs(section(page, "SIGNALS")), signalParagraphs(section(pages[0], "SIGNALS")));
    }
}

TEST(ManualPages, ListTheProgramsOptions) {
    Names program;
    // Both forms of each option go in, and the sets must be equal: an option missing from a page
    // fails, and so does one that only the page has. An empty form would fail as well, since the
    // pattern cannot match an empty name.
    for (const tty::CommandLineOption& option : tty::kCommandLineOptions) {
        program.insert(std::string(option.shortForm));
        program.insert(std::string(option.longForm));
    }
    for (const Page& page : manualPages()) {
        SCOPED_TRACE(page.path.string());
        EXPECT_EQ(optionsIn(section(page, "SYNOPSIS")), program);
        EXPECT_EQ(optionsIn(section(page, "OPTIONS")), program);
    }
}

struct SignalName {
    const char* name;
    int number;
};

// Every signal a page could name; the test's own table, not the program's.
const SignalName kSignalNames[] = {
    {"SIGHUP", SIGHUP},       {"SIGINT", SIGINT},   {"SIGQUIT", SIGQUIT},     {"SIGILL", SIGILL},
    {"SIGTRAP", SIGTRAP},     {"SIGABRT", SIGABRT}, {"SIGBUS", SIGBUS},       {"SIGFPE", SIGFPE},
    {"SIGKILL", SIGKILL},     {"SIGUSR1", SIGUSR1}, {"SIGSEGV", SIGSEGV},     {"SIGUSR2", SIGUSR2},
    {"SIGPIPE", SIGPIPE},     {"SIGALRM", SIGALRM}, {"SIGTERM", SIGTERM},     {"SIGCHLD", SIGCHLD},
    {"SIGCONT", SIGCONT},     {"SIGSTOP", SIGSTOP}, {"SIGTSTP", SIGTSTP},     {"SIGTTIN", SIGTTIN},
    {"SIGTTOU", SIGTTOU},     {"SIGURG", SIGURG},   {"SIGXCPU", SIGXCPU},     {"SIGXFSZ", SIGXFSZ},
    {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGWINCH", SIGWINCH},   {"SIGSYS", SIGSYS},
#ifdef SIGIO
    {"SIGIO", SIGIO},
#endif
#ifdef SIGPWR
    {"SIGPWR", SIGPWR},
#endif
#ifdef SIGSTKFLT
    {"SIGSTKFLT", SIGSTKFLT},
#endif
};

// Signals whose default action neither ends the process nor dumps core.
bool endsTheProcessByDefault(int signo) {
    for (int other : {SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG, SIGWINCH})
        if (signo == other) return false;
    return true;
}

TEST(ManualPages, SignalParagraphsAreTheRelaysSignals) {
    // What the relay makes of every named signal, from their default dispositions
    // (a run under nohup would otherwise keep SIGHUP ignored).
    std::vector<std::pair<int, struct sigaction>> before;
    for (const SignalName& s : kSignalNames) {
        // The system does not let the action of these two be changed, so sigaction would fail and
        // end the test here.
        if (s.number == SIGKILL || s.number == SIGSTOP) continue;
        struct sigaction old {};
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ASSERT_EQ(sigaction(s.number, &byDefault, &old), 0);
        before.emplace_back(s.number, old);
    }
    // SIGSTOP cannot be caught, so the scan below finds it at its default and would leave it out;
    // it is entered beforehand because the pages are expected to name it with the job control
    // signals.
    Names ending, ignored, jobControl{"SIGSTOP"};
    {
        // The relay has to be alive while the dispositions are read. Its scope ends before the
        // saved ones are put back, so nothing its destructor does can overwrite them.
        tty::SignalRelay relay;
        for (const SignalName& s : kSignalNames) {
            struct sigaction now {};
            // With a null new action this only reads the current one. A handler on SIGTERM puts it
            // in ending, and one on SIGWINCH in jobControl. A signal still at its default enters
            // no set, so a page that names it fails, SIGSTOP excepted.
            ASSERT_EQ(sigaction(s.number, nullptr, &now), 0);
            if (now.sa_handler == SIG_IGN) {
                ignored.insert(s.name);
            } else if (now.sa_handler != SIG_DFL) {
                (endsTheProcessByDefault(s.number) ? ending : jobControl).insert(s.name);
            }
        }
    }
    for (const auto& [signo, old] : before) sigaction(signo, &old, nullptr);

    for (const Page& page : manualPages()) {
        SCOPED_TRACE(page.path.string());
        const std::vector<Names> paragraphs = signalParagraphs(section(page, "SIGNALS"));
        // The three are told apart by position alone, so every page must keep this order; the
        // count is asserted before they are indexed.
        ASSERT_EQ(paragraphs.size(), 3u);
        EXPECT_EQ(paragraphs[0], ending);
        EXPECT_EQ(paragraphs[1], ignored);
        EXPECT_EQ(paragraphs[2], jobControl);
    }
}

}  // namespace
