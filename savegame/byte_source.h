// Where the saved-game reader takes its bytes from, one piece at a time, so
// that it never needs the whole file in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace savegame {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to buffer.size() bytes; 0 at the end; nullopt when reading failed.
    virtual std::optional<std::size_t> read(std::span<char> buffer) = 0;
};

// Bytes already in memory.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        const std::size_t n = rest_.copy(buffer.data(), buffer.size());
        rest_.remove_prefix(n);
        return n;
    }

private:
    std::string_view rest_;
};

}  // namespace savegame
