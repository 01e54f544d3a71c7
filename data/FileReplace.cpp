/*
 * Swaps a file's content by writing a complete sibling and moving it into place.
 * ReplaceFileDurably drives three steps that each platform branch supplies under the same names:
 * WriteTemporary, RenameOver and FlushDirectoryOf. Their order matters: the bytes must be on disk
 * before the target's name refers to them, and the directory can record the rename only
 * afterwards. Small owning wrappers hold the open files, and their Close reports its result so
 * that a failed close counts as a failed write.
 */
#include "data/FileReplace.h"

#include <algorithm>
#include <random>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace iot {

namespace fs = std::filesystem;

namespace {

// Staying in the target's directory keeps both names on one file system, which a rename needs. The
// random number separates concurrent writers: "a.ini" may become "a.ini.123.tmp".
fs::path TemporaryBeside(const fs::path& target) {
    fs::path temporary = target;
    temporary += "." + std::to_string(std::random_device{}()) + ".tmp";
    return temporary;
}

#ifdef _WIN32

class THandle {
public:
    explicit THandle(HANDLE handle) : FHandle(handle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return FHandle; }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
    // Forgets the handle even when closing fails, so the destructor never closes it twice; closing
    // again reports success.
    bool Close() {
        const bool closed = !Valid() || CloseHandle(FHandle);
        FHandle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE FHandle;
};

bool WriteTemporary(const fs::path& temporary, const fs::path&, std::string_view bytes) {
    THandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    while (!bytes.empty()) {
        DWORD written = 0;
        // The cap keeps the size within a DWORD. If each write completes, 2,500,000 bytes go out
        // as 1,048,576, 1,048,576 and 402,848.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(file.Get(), bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    // The file was opened without sharing, so it must be closed before RenameOver can move it.
    return FlushFileBuffers(file.Get()) && file.Close();
}

// ReplaceFileW gives the new file the original's security and attributes.
bool RenameOver(const fs::path& temporary, const fs::path& target) {
    std::error_code error;
    if (fs::exists(target, error))
        return ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
}

// MOVEFILE_WRITE_THROUGH and ReplaceFileW have flushed it already.
bool FlushDirectoryOf(const fs::path&) { return true; }

#else

class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }
    bool Close() {
        const bool closed = FFd < 0 || ::close(FFd) == 0;
        FFd = -1;
        return closed;
    }

private:
    int FFd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file holds the database password: the temporary one is never more open than the
// original, not even for a moment, and a new one is for its owner alone.
bool CreatePrivately(const TDescriptor& file, const fs::path& target) {
    struct stat original {};
    if (::stat(target.c_str(), &original) != 0)
        return errno == ENOENT && ::fchmod(file.Get(), S_IRUSR | S_IWUSR) == 0;
    // An original of 0640 gives 0640 when owner and group could be copied, but 0600 otherwise.
    mode_t mode = original.st_mode & 0777;
    // Group and others bits mean nothing good for a file of another owner or group.
    if (::fchown(file.Get(), original.st_uid, original.st_gid) != 0) mode &= S_IRWXU;
    return ::fchmod(file.Get(), mode) == 0;
}

bool WriteTemporary(const fs::path& temporary, const fs::path& target, std::string_view bytes) {
    TDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (file.Get() < 0) return false;
    // Permissions are settled while the file is still empty, before any content can be read
    // through them.
    return CreatePrivately(file, target) && WriteAll(file.Get(), bytes) &&
           ::fsync(file.Get()) == 0 && file.Close();
}

bool RenameOver(const fs::path& temporary, const fs::path& target) {
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

// Makes the rename itself survive a power cut.
bool FlushDirectoryOf(const fs::path& target) {
    const fs::path directory = target.parent_path();
    // A bare file name has an empty parent path, which open would reject.
    const TDescriptor dir(
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.Get() >= 0 && ::fsync(dir.Get()) == 0;
}

#endif

}  // namespace

bool ReplaceFileDurably(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    // Renaming over a link would replace the link itself, so its final destination becomes the
    // target; a dangling link makes canonical fail and nothing is written.
    const bool link = fs::symlink_status(path, error).type() == fs::file_type::symlink;
    const fs::path target = link ? fs::canonical(path, error) : path;
    if (link && error) return false;
    const fs::path temporary = TemporaryBeside(target);
    if (!WriteTemporary(temporary, target, bytes) || !RenameOver(temporary, target)) {
        fs::remove(temporary, error);
        return false;
    }
    return FlushDirectoryOf(target);
}

}  // namespace iot
