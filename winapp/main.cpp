// estranzo.exe: the wide entry (-municode), so the arguments come as typed,
// whatever the code page.
#include "winapp/program.h"

int wmain(int argc, wchar_t* argv[]) {
    return winapp::runProgram({argv + 1, argv + argc}, windows::SequenceRequest::Ask);
}
