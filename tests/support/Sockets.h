#pragma once

#include <cstddef>
#include <cstdint>

// The few socket calls the test server makes, the same on POSIX and on Winsock.
namespace iot::test::tds {

#ifdef _WIN32
using TSocketId = std::uintptr_t;  // SOCKET
inline constexpr TSocketId kNoSocket = ~TSocketId(0);
#else
using TSocketId = int;
inline constexpr TSocketId kNoSocket = -1;
#endif

// An owned socket, closed on destruction.
class TFd {
public:
    TFd() = default;
    explicit TFd(TSocketId socket) : FFd(socket) {}
    ~TFd();
    TFd(TFd&& other) noexcept : FFd(other.Release()) {}
    TFd& operator=(TFd&& other) noexcept;
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    TSocketId Get() const { return FFd; }
    bool Valid() const { return FFd != kNoSocket; }
    TSocketId Release();
    void Reset();

private:
    TSocketId FFd = kNoSocket;
};

// A TCP socket listening on a free loopback port; an invalid one when that fails.
TFd ListenOnLoopback(int& port);
// The next connection to `listener`, without delay on small writes; invalid on failure.
TFd Accept(TSocketId listener);
// Two connected loopback sockets: whatever is written into the second is read from the first.
struct TSocketPair {
    TFd read;
    TFd write;
};
TSocketPair ConnectedPair();

// Below: the count of bytes moved, 0 when the peer closed, negative on failure.
long Receive(TSocketId socket, std::uint8_t* into, std::size_t size);
long Send(TSocketId socket, const std::uint8_t* bytes, std::size_t size);

enum class TWait { kReadable, kTimedOut, kStopped };
// Waits until `socket` has something to read, `stop` became readable or `timeoutMs` passed
// (negative: no limit).
TWait WaitReadable(TSocketId socket, TSocketId stop, int timeoutMs);

}  // namespace iot::test::tds
