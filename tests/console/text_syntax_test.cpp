// The text syntax of typed answers: quotes, commas and blanks.
#include "console/text_syntax.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "text/cp852.h"

// Reads each line with readTypedText and compares whether it was accepted and what text came out,
// with nullopt standing for a refusal.
TEST(TextSyntax, QuotesCommasAndBlanks) {
    // A quote opens a quoted text only as the first non-blank character, so a"b keeps its quote.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"hra1", "hra1"},
        {"  name  ", "name"},
        {"two words ", "two words"},
        {"Město.txt"_cp, "Město.txt"_cp},
        {"", ""},
        {"    ", ""},
        {"a,b", std::nullopt},
        {"ab,", std::nullopt},
        {"\"a,b\"", "a,b"},
        {"  \"a,b\"   ", "a,b"},
        {"\"  x  \"", "  x  "},
        {"\"open", "open"},
        {"\"\"", ""},
        {"\"a\" x", std::nullopt},
        {"\"a\",b", std::nullopt},
        {"a\"b", "a\"b"},
    };
    for (const auto& [line, text] : cases) {
        SCOPED_TRACE(std::string(line));
        const auto result = console::readTypedText(line);
        EXPECT_EQ(result.accepted, text.has_value());
        // A refused line has to give an empty text as well.
        EXPECT_EQ(result.text, text.value_or(""));
    }
}
