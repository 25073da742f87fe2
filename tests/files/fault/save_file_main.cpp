// One save, for the fault tests: `save-file PATH BYTES` puts BYTES at PATH as
// the game does and ends with status 0 when the save succeeded, 1 when it
// failed, having printed the reason (files::nameOf). The fault library, when
// preloaded, watches only the save itself.
#include <cstdio>
#include <cstring>
#include <string>

#include "files/safe_file.h"

extern "C" void estranzo_fault_arm() __attribute__((weak));
extern "C" void estranzo_fault_disarm() __attribute__((weak));

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (estranzo_fault_arm) estranzo_fault_arm();
    const files::Outcome saved = files::replaceFile(argv[1], std::string_view(argv[2], std::strlen(argv[2])));
    if (estranzo_fault_disarm) estranzo_fault_disarm();
    if (saved) return 0;
    std::printf("%s\n", std::string(files::nameOf(saved.failure())).c_str());
    return 1;
}
