// Two saved-game lines of different lengths, for the file tests: the file
// layer sees only bytes, so what matters is that one is shorter than the other.
#pragma once

#include <string>

namespace test_games {

inline const std::string kShortGame = "0,0,0,0,0,0,0,0,0,50000,\"vesnice\",0\r\n";
inline const std::string kLongGame = "1,1,8,2,4,3,2,2,7,12345.5,\"a much longer old place name\",560\r\n";

}  // namespace test_games
