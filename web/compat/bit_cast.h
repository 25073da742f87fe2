// Debian's Emscripten (3.1.6) ships a libc++ without C++20's std::bit_cast,
// which the game's exact arithmetic uses. Clang's builtin is what later
// libc++ versions implement it with; only the web build includes this.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
