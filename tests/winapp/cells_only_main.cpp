// estranzo.exe as it plays on a console without virtual-terminal processing
// (older than Windows 10 1809, or the legacy console): the request for it is
// skipped, so the game takes the cell path it falls back to there. The
// end-to-end test plays it beside the terminal program as it does the real one.
#include "winapp/program.h"

int wmain(int argc, wchar_t* argv[]) {
    return winapp::runProgram({argv + 1, argv + argc}, windows::SequenceRequest::Skip);
}
