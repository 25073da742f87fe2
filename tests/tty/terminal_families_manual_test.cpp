// The manual pages say what each terminal family gets: every family of the
// table is named in each page's ENVIRONMENT section, with COLORTERM.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/manual_pages.h"
#include "tty/terminal_sequences.h"

namespace {

TEST(TerminalFamiliesManual, EveryPageNamesEveryFamilyInItsEnvironmentSection) {
    for (const manual_pages::Page& page : manual_pages::allPages()) {
        SCOPED_TRACE(page.path.string());
        std::string text;
        for (const std::string& line : manual_pages::section(page, "ENVIRONMENT").lines) text += line + "\n";
        for (const std::string_view name : tty::terminalFamilyNames()) {
            // As a word of its own: "st" is in many words.
            const std::regex word("(^|[^A-Za-z-])" + std::string(name) + "([^A-Za-z-]|$)");
            EXPECT_TRUE(std::regex_search(text, word)) << name;
        }
        EXPECT_NE(text.find(".B COLORTERM"), std::string::npos);
    }
}

}  // namespace
