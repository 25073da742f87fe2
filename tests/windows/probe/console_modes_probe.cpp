// Runs a program in this console and says whether the console's modes and
// code pages are afterwards what they were before: "same", or what changed.
// Usage: estranzo_console_probe RESULT-FILE PROGRAM [ARGUMENT...]; the exit
// status is the program's.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Modes {
    DWORD input = 0;
    DWORD output = 0;
    UINT inputCodePage = 0;
    UINT outputCodePage = 0;
    WORD attributes = 0;
    BOOL cursorVisible = FALSE;
};

Modes modesNow() {
    Modes m;
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &m.input);
    GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &m.output);
    m.inputCodePage = GetConsoleCP();
    m.outputCodePage = GetConsoleOutputCP();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) m.attributes = info.wAttributes;
    CONSOLE_CURSOR_INFO cursor{};
    if (GetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &cursor)) m.cursorVisible = cursor.bVisible;
    return m;
}

std::string describe(const char* what, unsigned long before, unsigned long after) {
    if (before == after) return {};
    char line[128];
    std::snprintf(line, sizeof line, "%s %#lx -> %#lx\n", what, before, after);
    return line;
}

// The console's Ctrl+C and Ctrl+Break are the program's: the probe outlives
// them to report (a handler, not the ignore flag, which children inherit).
BOOL WINAPI outlive(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 3) return 2;
    std::wstring command;
    for (int i = 2; i < argc; ++i) command += (i > 2 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    SetConsoleCtrlHandler(outlive, TRUE);
    const Modes before = modesNow();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    const Modes after = modesNow();
    std::string changes = describe("input mode", before.input, after.input) +
                          describe("output mode", before.output, after.output) +
                          describe("input code page", before.inputCodePage, after.inputCodePage) +
                          describe("output code page", before.outputCodePage, after.outputCodePage) +
                          describe("colours", before.attributes, after.attributes) +
                          describe("cursor shown", static_cast<unsigned long>(before.cursorVisible),
                                   static_cast<unsigned long>(after.cursorVisible));
    if (FILE* out = _wfopen(argv[1], L"wb")) {
        std::fputs(changes.empty() ? "same\n" : changes.c_str(), out);
        std::fclose(out);
    }
    return static_cast<int>(status);
}
