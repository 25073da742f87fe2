// The arguments the program answers without starting the game.
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using game::replyToArguments;

namespace {

// Both usage lines end with a newline, so a test can append them straight after the
// unknown-argument line. They are spelled out by hand, not built from game::kCommandLineOptions,
// so a new option has to be added here too.
constexpr std::string_view kUsageUtf8 = "Použití: estranzo [-h | --help | -V | --version]\n";
constexpr std::string_view kUsageAscii = "Pouziti: estranzo [-h | --help | -V | --version]\n";

// A release without public contacts, as the default configuration is.
constexpr game::ReleaseFacts kRelease{"1.0", "", ""};

// The guide lines of app/ and winapp/, and one naming the web page's help (the page takes no arguments).
const game::FrontEndFacts kManualPage{.helpGuide = "Návod ke hře: man estranzo"_cp};
const game::FrontEndFacts kReadmeFile{.helpGuide = "Návod ke hře: soubor README.txt vedle estranzo.exe"_cp};
const game::FrontEndFacts kHelpPanel{.helpGuide = "Návod ke hře: tlačítko Nápověda na stránce hry"_cp};

// Lets the case tables carry a plain bool, which also picks the expected wording.
game::Charset charset(bool utf8) { return utf8 ? game::Charset::utf8 : game::Charset::ascii; }

// Asks as the front end with the manual page would. An empty optional means that no argument was
// answered and the game starts; tests about another front end's facts call replyToArguments
// themselves.
std::optional<game::CommandLineReply> reply(std::vector<std::string_view> arguments, bool utf8 = true,
                                            const game::ReleaseFacts& release = kRelease) {
    return replyToArguments(arguments, charset(utf8), kManualPage, release);
}

TEST(CommandLine, NoArgumentsStartTheGame) {
    EXPECT_FALSE(reply({}));
    EXPECT_FALSE(reply({}, false));
}

TEST(CommandLine, EachFormGivesItsTextStreamAndStatus) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool utf8;
        int status;
        bool toStandardError;
        std::string text;  // the whole text, or its first line where it is long
    };
    // The version text in full, with the 1.0 of kRelease; the ASCII case below spells its own, as
    // the licence line loses its diacritics.
    const std::string version = "estranzo 1.0\nCopyright (c) 2026 The estranzo developers\n"
                                "Licence MIT: hru smíte používat, šířit a upravovat; je bez záruky.\n";
    // Answers go to standard output with status 0, wrong arguments to standard error with status
    // 2. The rows also fix the order of the checks: {"--help", "x"} must complain about x, so the
    // whole list is looked through before the first known option is answered.
    const Case cases[] = {
        {{"--version"}, true, 0, false, version},
        {{"-V"}, true, 0, false, version},
        {{"-V"},
         false,
         0,
         false,
         "estranzo 1.0\nCopyright (c) 2026 The estranzo developers\n"
         "Licence MIT: hru smite pouzivat, sirit a upravovat; je bez zaruky.\n"},
        {{"--help"}, true, 0, false, std::string(kUsageUtf8)},
        {{"-h"}, false, 0, false, std::string(kUsageAscii)},
        // The first known one decides.
        {{"-h", "--version"}, true, 0, false, std::string(kUsageUtf8)},
        {{"--version", "-h"}, true, 0, false, "estranzo 1.0\n"},
        {{"--nonsense"}, true, 2, true, "estranzo: neznámý argument: --nonsense\n" + std::string(kUsageUtf8)},
        {{"--nonsense"}, false, 2, true, "estranzo: neznamy argument: --nonsense\n" + std::string(kUsageAscii)},
        // Near misses are wrong too, and a wrong one after a known one still is.
        {{"-help"}, true, 2, true, "estranzo: neznámý argument: -help\n" + std::string(kUsageUtf8)},
        {{"--vers"}, true, 2, true, "estranzo: neznámý argument: --vers\n" + std::string(kUsageUtf8)},
        {{"-hV"}, true, 2, true, "estranzo: neznámý argument: -hV\n" + std::string(kUsageUtf8)},
        {{"--help", "x"}, true, 2, true, "estranzo: neznámý argument: x\n" + std::string(kUsageUtf8)},
        {{""}, true, 2, true, "estranzo: neznámý argument: \n" + std::string(kUsageUtf8)},
        // A control byte in an argument never reaches the terminal.
        {{"\x1b[2J\n"}, true, 2, true, "estranzo: neznámý argument: ?[2J?\n" + std::string(kUsageUtf8)},
    };
    for (const Case& c : cases) {
        // The brackets keep arguments apart and make an empty one visible: {"-h", "--version"} is
        // traced as "[-h][--version]" and {""} as "[]".
        std::string name;
        for (std::string_view a : c.arguments) name += "[" + std::string(a) + "]";
        SCOPED_TRACE(name + (c.utf8 ? " UTF-8" : " ASCII"));
        const auto r = reply(c.arguments, c.utf8);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->toStandardError, c.toStandardError);
        // Compares just as many bytes as the case gives, so "estranzo 1.0\n" is enough for a
        // longer version text and the usage line for the whole help. A reply shorter than the
        // expected text still fails, as substr stops at its end.
        EXPECT_EQ(r->text.substr(0, c.text.size()), c.text);
    }
}

TEST(CommandLine, HelpSaysWhatTheGameIsThatItTakesNoOptionsAndWhereTheManualIs) {
    struct Case {
        bool utf8;
        const game::FrontEndFacts* facts;
        std::string_view guideLine;
    };
    for (const Case& c : {Case{true, &kManualPage, "Návod ke hře: man estranzo\n"},
                          Case{false, &kManualPage, "Navod ke hre: man estranzo\n"},
                          Case{true, &kReadmeFile, "Návod ke hře: soubor README.txt vedle estranzo.exe\n"},
                          Case{true, &kHelpPanel, "Návod ke hře: tlačítko Nápověda na stránce hry\n"}}) {
        const bool utf8 = c.utf8;
        SCOPED_TRACE(c.guideLine);
        // The reply is a temporary, so its text is copied; a reference to it would dangle after
        // this statement.
        const std::string text =
            replyToArguments(std::vector<std::string_view>{"--help"}, charset(utf8), *c.facts, kRelease)->text;
        EXPECT_NE(text.find(utf8 ? "cestovního cirkusu" : "cestovniho cirkusu"), std::string::npos);
        // The phrase is looked for with its spaces, so rewrapping the help with a line break
        // inside it fails here.
        EXPECT_NE(text.find(utf8 ? "žádné volby nemá" : "zadne volby nema"), std::string::npos);
        // guideLine carries its own newline, so this also proves that the guide is the last line,
        // with no empty line after it.
        EXPECT_TRUE(text.ends_with(c.guideLine));
        EXPECT_EQ(text.back(), '\n');
        // Every line fits an 80-column terminal (UTF-8 continuation bytes take no column).
        int column = 0;
        for (char c : text) {
            if (c == '\n') {
                column = 0;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                // Counts the first byte of each character: "ř" is 0xC5 0x99, where 0xC5 adds a
                // column and 0x99 is skipped. The longest line that passes has 79 columns.
                EXPECT_LT(++column, 80) << text;
            }
        }
        if (!utf8) {
            // Without the cast a byte such as 0xC5 would be negative where char is signed, and
            // would pass as smaller than 0x80.
            for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "not ASCII";
        }
    }
}

// A front end's lines about the web page's links stand whole before the guide
// line, set off by empty lines; without them the help has none.
TEST(CommandLine, HelpGivesTheFrontEndsLinkLinesBeforeTheGuide) {
    game::FrontEndFacts facts = kManualPage;
    // The lines are given without newlines; the reply has to end each one. The indent and the
    // quotes must come through unchanged, while the ASCII reply drops the diacritics here as in
    // the game's own lines.
    facts.helpLink = {"Hru z odkazu uložíte:"_cp, "  příkaz 'ODKAZ'"_cp};
    const auto help = [&](bool utf8) {
        return replyToArguments(std::vector<std::string_view>{"--help"}, charset(utf8), facts, kRelease)->text;
    };
    EXPECT_TRUE(help(true).ends_with("\n\nHru z odkazu uložíte:\n  příkaz 'ODKAZ'\n\nNávod ke hře: man estranzo\n"))
        << help(true);
    EXPECT_TRUE(help(false).ends_with("\n\nHru z odkazu ulozite:\n  prikaz 'ODKAZ'\n\nNavod ke hre: man estranzo\n"))
        << help(false);
    // The links were set on a copy, so kManualPage, which reply() uses, still has none.
    EXPECT_EQ(reply({"--help"})->text.find("ODKAZ"), std::string::npos);
}

TEST(CommandLine, VersionAndContactsComeFromTheRelease) {
    const game::ReleaseFacts release{"2.13", "https://estranzo.test/", "chyby@estranzo.test"};
    // "estranzo 2.13\n" is 14 bytes; taking in the newline proves that nothing follows the number
    // on its line.
    EXPECT_EQ(reply({"-V"}, true, release)->text.substr(0, 14), "estranzo 2.13\n");
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
        const std::string text = reply({"--help"}, utf8, release)->text;
        const std::string home = utf8 ? "Domovská stránka" : "Domovska stranka";
        // The newlines on both sides require a line of its own with nothing after the address. The
        // contact line below has no diacritics, so one expected text serves both charsets.
        EXPECT_NE(text.find("\n" + home + ": https://estranzo.test/\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nChyby hlaste na: chyby@estranzo.test\n"), std::string::npos) << text;
        // Without public addresses the lines are left out, not left empty.
        const std::string bare = reply({"--help"}, utf8)->text;
        EXPECT_EQ(bare.find(home), std::string::npos);
        EXPECT_EQ(bare.find("Chyby hlaste"), std::string::npos);
        EXPECT_TRUE(bare.ends_with(utf8 ? "ke hře: man estranzo\n" : "ke hre: man estranzo\n")) << bare;
    }
}

TEST(CommandLine, UsageAndHelpListEveryOption) {
    // Any unknown argument brings up the usage line, here behind the complaint about -x.
    const std::string usage = reply({"-x"})->text;
    const std::string help = reply({"--help"})->text;
    for (const game::CommandLineOption& option : game::kCommandLineOptions) {
        SCOPED_TRACE(std::string(option.longForm));
        EXPECT_NE(usage.find(std::string(option.shortForm) + " | " + std::string(option.longForm)), std::string::npos);
        // An option's entry starts its line with two spaces, and at least two more part the long
        // form from its description, as in "\n  -h, --help  ".
        EXPECT_NE(help.find("\n  " + std::string(option.shortForm) + ", " + std::string(option.longForm) + "  "),
                  std::string::npos);
        EXPECT_EQ(reply({option.shortForm})->text, reply({option.longForm})->text);
    }
}

// A front end's help alias answers as --help does and nowhere else: on another
// front end, or beside a wrong argument, it is an argument the game does not know.
TEST(CommandLine, TheFrontEndsHelpAliasIsHelpThereAlone) {
    game::FrontEndFacts windowsFacts = kReadmeFile;
    windowsFacts.helpAlias = "/?";
    // reply() is tied to kManualPage, so this test needs a helper that takes the front end's
    // facts.
    const auto answer = [](std::vector<std::string_view> arguments, const game::FrontEndFacts& facts) {
        return replyToArguments(arguments, game::Charset::utf8, facts, kRelease);
    };
    const std::string help = answer({"--help"}, windowsFacts)->text;
    EXPECT_EQ(answer({"/?"}, windowsFacts)->text, help);
    EXPECT_EQ(answer({"/?"}, windowsFacts)->status, 0);
    // The alias counts as a known argument in its place: coming first, it wins over -V.
    EXPECT_EQ(answer({"/?", "-V"}, windowsFacts)->text, help);
    struct Case {
        std::vector<std::string_view> arguments;
        const game::FrontEndFacts* facts;
        std::string_view unknown;
    };
    // The last column is the argument the message must name, which need not be the first: in
    // {"/?", "x"} the alias is known and x is blamed.
    for (const Case& c :
         {Case{{"/?"}, &kManualPage, "/?"}, Case{{"/?", "x"}, &windowsFacts, "x"}, Case{{"/h"}, &windowsFacts, "/h"},
          Case{{"-?"}, &windowsFacts, "-?"}, Case{{"/??"}, &windowsFacts, "/??"}}) {
        SCOPED_TRACE(std::string(c.arguments.front()));
        const auto r = answer(c.arguments, *c.facts);
        EXPECT_EQ(r->status, game::kUsageErrorStatus);
        // The whole text is compared here, so nothing may follow the usage line after a wrong
        // argument.
        EXPECT_EQ(r->text, "estranzo: neznámý argument: " + std::string(c.unknown) + "\n" + std::string(kUsageUtf8));
    }
    // The usage line stays the options' own.
    EXPECT_EQ(help.substr(0, kUsageUtf8.size()), kUsageUtf8);
}

}  // namespace
