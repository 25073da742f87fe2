// Saves over and over, for the Windows test that ends it at any moment:
// `save-loop PATH` puts the short and the long test game at PATH in turn
// until it is killed.
#include <string>

#include "files/safe_file.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string games[2] = {"1,1,8,2,4,3,2,2,7,12345.5,\"a much longer old place name\",560\r\n",
                                  "0,0,0,0,0,0,0,0,0,50000,\"vesnice\",0\r\n"};
    for (unsigned long round = 0;; ++round) static_cast<void>(files::replaceFile(argv[1], games[round % 2]));
}
