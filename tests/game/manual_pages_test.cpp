// The manual pages against the program: a translation has the English page's
// sections, and every page lists the command line's options. (The signal
// lists are held to the pages in tests/tty/signal_lists_test.cpp.)
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "game/command_line.h"
#include "support/manual_pages.h"

namespace {

using manual_pages::Page;
using manual_pages::section;
using Names = std::set<std::string>;

Names optionsIn(const manual_pages::Section& section) {
    const std::regex option(R"(\\-\\-[a-z][a-z-]*|\\-[A-Za-z](?![A-Za-z]))");
    Names names;
    for (const std::string& line : section.lines)
        for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
            names.insert(std::regex_replace(it->str(), std::regex(R"(\\-)"), "-"));
    return names;
}

// The manual pages are the terminal program's; estranzo.exe has its README.
#ifdef _WIN32
#define ESTRANZO_SKIP_ON_WINDOWS() GTEST_SKIP() << "no manual pages in the Windows release"
#else
#define ESTRANZO_SKIP_ON_WINDOWS() static_cast<void>(0)
#endif

TEST(ManualPages, TheTranslationsHaveTheEnglishPagesSections) {
    ESTRANZO_SKIP_ON_WINDOWS();
    const auto pages = manual_pages::allPages();
    ASSERT_GE(pages.size(), 2u) << "no translation of the manual page in " << ESTRANZO_DOCS_DIR;
    ASSERT_EQ(pages[0].sections.size(), 13u);
    for (const Page& page : pages) EXPECT_EQ(page.sections.size(), pages[0].sections.size()) << page.path;
}

TEST(ManualPages, ListTheProgramsOptions) {
    ESTRANZO_SKIP_ON_WINDOWS();
    Names program;
    for (const game::CommandLineOption& option : game::kCommandLineOptions) {
        program.insert(std::string(option.shortForm));
        program.insert(std::string(option.longForm));
    }
    for (const Page& page : manual_pages::allPages()) {
        SCOPED_TRACE(page.path.string());
        EXPECT_EQ(optionsIn(section(page, "SYNOPSIS")), program);
        EXPECT_EQ(optionsIn(section(page, "OPTIONS")), program);
    }
}

}  // namespace
