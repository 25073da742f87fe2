// The glue between the format and the file layer: no file-system call of its
// own, so the format stays the same on every platform.
#include "savegame/game_file.h"

#include "files/safe_file.h"
#include "savegame/saved_game.h"

namespace savegame {

namespace {

constexpr int kPlaceNameItem = 11;

// The reader's bytes from an open file; a failed read is remembered with its reason.
class FileSource : public ByteSource {
public:
    explicit FileSource(files::InputFile& file) : file_(file) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        const auto n = file_.read(buffer);
        if (!n) {
            failure_ = n.failure();
            return std::nullopt;
        }
        return *n;
    }
    files::Failure failure() const { return failure_; }

private:
    files::InputFile& file_;
    files::Failure failure_ = files::Failure::None;
};

}  // namespace

Outcome saveToFile(const std::string& path, const state::GameState& state) {
    // A place name (loaded from an odd file) holding a double quote or the end-of-file
    // byte would not read back as written: fail the save rather than write such a file.
    if (state.municipality.find_first_of("\"\x1A") != std::string::npos) return {.failedItem = kPlaceNameItem};
    return {.file = files::replaceFile(path, writeSavedGame(state)).failure()};
}

Outcome loadFromFile(const std::string& path, state::GameState& state) {
    auto file = files::InputFile::open(path);
    if (!file) return {.file = file.failure()};
    FileSource source(*file);
    ReadResult read = readSavedGame(source, state);
    if (!read.state) {
        if (source.failure() != files::Failure::None) return {.file = source.failure()};
        return {.failedItem = read.failedItem};
    }
    state = std::move(*read.state);
    return {};
}

}  // namespace savegame
