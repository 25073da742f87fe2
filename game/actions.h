// The actions of main-menu entries 1 to 9, each a screen over the game context.
#pragma once

#include "game/game.h"

namespace game {

void buyItem(Game& game);           // 1
void sellItem(Game& game);          // 2
void hireEmployee(Game& game);      // 3
void dismissEmployee(Game& game);   // 4
void showStatus(Game& game);        // 5
void stagePerformance(Game& game);  // 6
void moveCircus(Game& game);        // 7
void saveGame(Game& game);          // 8
void loadGame(Game& game);          // 9

}  // namespace game
