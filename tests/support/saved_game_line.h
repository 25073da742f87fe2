// Saved-game lines for the tests, built from their items as text: a new game's
// unless named otherwise, so a test names only the items it is about.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

struct SavedItems {
    std::string rings = "0";
    std::string tents = "0";
    std::string caravanPlaces = "0";
    std::string trainedHorses = "0";
    std::string draftHorses = "0";
    std::string artists = "0";
    std::string trainers = "0";
    std::string drivers = "0";
    std::string staffCount = "0";
    std::string capital = "50000";
    std::string municipality = "\"vesnice\"";  // as written: quotes and all
    std::string wagesPerTurn = "0";
};

// The items in the file's order.
inline constexpr std::string SavedItems::*kSavedItemOrder[] = {
    &SavedItems::rings,       &SavedItems::tents,   &SavedItems::caravanPlaces, &SavedItems::trainedHorses,
    &SavedItems::draftHorses, &SavedItems::artists, &SavedItems::trainers,      &SavedItems::drivers,
    &SavedItems::staffCount,  &SavedItems::capital, &SavedItems::municipality,  &SavedItems::wagesPerTurn,
};

// The items with commas between them and `lineEnd` behind the last.
inline std::string savedGameLine(const SavedItems& items, std::string_view lineEnd = "\r\n") {
    std::string line;
    for (std::string SavedItems::*item : kSavedItemOrder) {
        if (item != kSavedItemOrder[0]) line += ',';
        line += items.*item;
    }
    line += lineEnd;
    return line;
}

}  // namespace testing_support
