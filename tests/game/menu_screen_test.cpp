// The amounts of the priced menus: every group but the first keeps its three
// digits, so a price like 1 050 cannot lose its zero.
#include "game/menu_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MenuAmounts, ThousandsAreSetApartByABlank) {
    const std::pair<int, std::string> cases[] = {
        {0, "0"},          {700, "700"},        {1000, "1 000"},        {1050, "1 050"},
        {12005, "12 005"}, {999999, "999 999"}, {1234567, "1 234 567"}, {-5000, "-5 000"},
        {-500, "-500"},
    };
    for (const auto& [amount, shown] : cases) EXPECT_EQ(game::thousands(amount), shown) << amount;
}

}  // namespace
