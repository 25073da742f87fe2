// What the terminal program tells the game of itself: its guide is the manual
// page. The benchmarks run the game in-process with these too, so that it
// draws the program's bytes.
#pragma once

#include "game/front_end_facts.h"
#include "text/cp852.h"

namespace app {

inline game::FrontEndFacts terminalProgramFacts() {
    return {.titleGuide = {"Návod a popis hry: příkaz man estranzo"_cp, "(ve složce zdrojových kódů hry:"_cp,
                           "man -l docs/estranzo.6)."_cp},
            .helpGuide = "Návod ke hře: man estranzo"_cp};
}

}  // namespace app
