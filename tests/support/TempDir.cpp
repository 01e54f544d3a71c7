/*
 * Gives a test its own randomly named directory, made by the constructor and removed with its
 * contents by the destructor, with helpers that write and read files there byte for byte.
 */
#include "TempDir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace iot::test {

TTempDir::TTempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("iotorvisk-test-" + std::to_string(random()));
        // False means the name is already taken, so another is tried; other errors throw.
        if (std::filesystem::create_directory(candidate)) {
            FPath = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    // A test may have taken rights away from the directory, which could stop its removal. The
    // error code keeps the filesystem calls from throwing out of the destructor.
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FPath, ignored);
}

std::filesystem::path TTempDir::Write(std::string_view name, std::string_view bytes) const {
    const auto path = FPath / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string TTempDir::Read(std::string_view name) const {
    std::ifstream in(FPath / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace iot::test
