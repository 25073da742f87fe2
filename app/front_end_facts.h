// What the terminal program tells the game of itself: its guide is the manual
// page, and its help says how to make a file of the web page's link. The
// benchmarks run the game in-process with these too, so that it draws the
// program's bytes.
#pragma once

#include "game/front_end_facts.h"
#include "text/cp852.h"

namespace app {

inline game::FrontEndFacts terminalProgramFacts() {
    return {.titleGuide = {"Návod a popis hry: příkaz man estranzo"_cp, "(ve složce zdrojových kódů hry:"_cp,
                           "man -l docs/estranzo.6)."_cp},
            .helpGuide = "Návod ke hře: man estranzo"_cp,
            // The link in quotes, its game= part padded back to whole groups of four for basenc;
            // tests/e2e/link_command_test.sh runs it and holds the manual pages to it.
            .helpLink = {"Hru z odkazu stránky (...#game=...&name=...&check=...) uložíte do souboru hra:"_cp,
                         R"(  echo 'ODKAZ' | sed -E 's/.*game=//;s/&.*//;:a;/^(....)*$/!{s/$/=/;ba}' |)",
                         "    basenc --base64url -d > hra"}};
}

}  // namespace app
