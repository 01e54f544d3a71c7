#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace iot::fuzz {

// A property that does not hold: says which, with the input in C escapes, and aborts, which
// libFuzzer (and the seeded driver's caller) take as a finding.
[[noreturn]] inline void Fail(std::string_view what, const std::uint8_t* data, std::size_t size) {
    std::fprintf(stderr, "property broken: %.*s\ninput (%zu bytes): \"",
                 static_cast<int>(what.size()), what.data(), size);
    for (std::size_t i = 0; i < size; ++i) std::fprintf(stderr, "\\x%02X", data[i]);
    std::fprintf(stderr, "\"\n");
    std::abort();
}

}  // namespace iot::fuzz
