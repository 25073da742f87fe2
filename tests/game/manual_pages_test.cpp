// The manual pages against the program: a translation has the English page's
// sections, and every page lists the command line's options and the menus'
// prices and wages. (The signal lists are held to the pages in
// tests/tty/signal_lists_test.cpp.)
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/command_line.h"
#include "game/staff.h"
#include "game/trade.h"
#include "game/travel.h"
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

// The amounts a section's text gives, in its order: "5\ 000" (the page's
// unbreakable blank between groups) is 5000. Escapes and the arguments of
// layout requests are not text, so their digits are not amounts.
std::vector<int> amountsIn(const manual_pages::Section& section) {
    const std::regex layout(R"(^\.(PP|LP|P|TP|sp|br|in|ti|ne|RS|RE|PD)\b.*)");
    const std::regex escape(R"(\\\[[^\]]*\]|\\\(..|\\s[-+]?[0-9]+|\\[fF].|^\.[A-Za-z]+)");
    const std::regex amount(R"([0-9]+(\\ [0-9]{3})*)");
    std::vector<int> amounts;
    for (const std::string& line : section.lines) {
        if (line.starts_with(".\\\"")) continue;
        const std::string text = std::regex_replace(std::regex_replace(line, layout, ""), escape, " ");
        for (std::sregex_iterator it(text.begin(), text.end(), amount), end; it != end; ++it)
            amounts.push_back(std::stoi(std::regex_replace(it->str(), std::regex(R"(\\ )"), "")));
    }
    return amounts;
}

struct AmountList {
    std::string name;
    std::vector<int> amounts;
};

// The lists as "name: amounts" lines; the page's amounts cut into the lists'
// lengths, so a difference shows in the list it is in.
std::string listed(const std::vector<AmountList>& lists, const std::vector<int>* page = nullptr) {
    std::string text;
    std::size_t at = 0;
    for (const AmountList& list : lists) {
        text += list.name + ":";
        const std::vector<int>& from = page ? *page : list.amounts;
        for (std::size_t i = 0; i < list.amounts.size(); ++i, ++at) {
            const std::size_t k = page ? at : i;
            text += k < from.size() ? " " + std::to_string(from[k]) : " (none)";
        }
        text += "\n";
    }
    if (page && at < page->size()) {
        text += "more:";
        for (; at < page->size(); ++at) text += " " + std::to_string((*page)[at]);
        text += "\n";
    }
    return text;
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
    ASSERT_EQ(pages[0].sections.size(), 14u);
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

// HOW TO PLAY gives every price and wage of the menus, in their order; a
// price changed in a menu's table fails here until both pages say it too.
TEST(ManualPages, GiveTheMenusPricesAndWages) {
    ESTRANZO_SKIP_ON_WINDOWS();
    const auto column = [](const auto& menu, auto amount) {
        std::vector<int> amounts;
        for (const auto& line : menu) amounts.push_back(line.*amount);
        return amounts;
    };
    const std::vector<AmountList> program = {
        {"buying", column(game::kBuyMenu, &game::TradeItem::price)},
        {"selling", column(game::kSellMenu, &game::TradeItem::price)},
        {"hiring fees", column(game::kHireMenu, &game::Hire::fee)},
        {"wages", column(game::kHireMenu, &game::Hire::wage)},
        {"severance pay", column(game::kDismissalMenu, &game::Dismissal::severance)},
        {"moves", column(game::kTravelMenu, &game::Destination::fixedCost)},
    };
    for (const Page& page : manual_pages::allPages()) {
        const std::vector<int> amounts = amountsIn(section(page, "HOW TO PLAY"));
        EXPECT_EQ(listed(program, &amounts), listed(program)) << page.path;
    }
}

}  // namespace
