/*
 * Reads test texts from two folders fixed at build time by the macros IOT_EXPECTED_DIR and
 * IOT_REFERENCE_DIR, and throws when the named text is not there, so a mistyped name cannot pass
 * as an empty expectation.
 */
#include "ExpectedBatches.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace iot::test {

std::vector<std::string> ExpectedBatches(std::string_view name) {
    const std::filesystem::path directory = std::filesystem::path(IOT_EXPECTED_DIR) / name;
    std::vector<std::string> batches;
    // Counts up until a number has no file, so a gap ends the list: with 1.sql and 3.sql only the
    // first is read.
    for (int number = 1;; ++number) {
        std::ifstream file(directory / (std::to_string(number) + ".sql"), std::ios::binary);
        if (!file) break;
        batches.emplace_back(std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>());
    }
    if (batches.empty()) throw std::runtime_error("no expected batches in " + directory.string());
    return batches;
}

std::string ReferenceScript(std::string_view path) {
    const std::filesystem::path file = std::filesystem::path(IOT_REFERENCE_DIR) / path;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("no reference script " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace iot::test
