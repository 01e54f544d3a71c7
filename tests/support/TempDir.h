#pragma once

#include <filesystem>
#include <string_view>

namespace iot::test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

    // Writes `bytes` exactly as given to a file of the directory and returns its path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
    std::string Read(std::string_view name) const;

private:
    std::filesystem::path FPath;
};

}  // namespace iot::test
