#pragma once

#include <filesystem>
#include <string_view>

namespace iot {

// Gives the file at `path` the content `bytes` so that it is always either the old file or the
// new one, even after a power cut: a temporary file beside it, as private as the original (owner
// only when there is none), is written, flushed to disk and renamed over it, and the directory
// is flushed. Through a symbolic link the file it points to is replaced. False when any step
// failed; the original is then as it was.
bool ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace iot
