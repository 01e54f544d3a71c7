/*
 * Gives the TDS test server blocking TCP on the loopback address, alike on Winsock and POSIX. The
 * platform branches define helpers of the same names, and the code after them is written once on
 * top. Sockets travel as TFd, whose destructor closes them, so an early return on failure leaks
 * nothing. Receive and Send may move fewer bytes than asked, which leaves the looping to their
 * callers.
 */
#include "Sockets.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <climits>
#include <mutex>

namespace iot::test::tds {
namespace {

#ifdef _WIN32
using TSize = int;
constexpr int kSendFlags = 0;  // Winsock raises no signal for a closed peer

// Winsock fails socket calls until WSAStartup has run. Calling this from NewSocket is enough,
// since accept needs a listener made there first.
void StartSockets() {
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

bool Interrupted() { return WSAGetLastError() == WSAEINTR; }

int Poll(pollfd* fds, int count, int timeoutMs) {
    return WSAPoll(fds, static_cast<ULONG>(count), timeoutMs);
}

void CloseSocket(TSocketId socket) { ::closesocket(socket); }

TSocketId NewSocket() {
    StartSockets();
    return ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

TSocketId AcceptSocket(TSocketId listener) { return ::accept(listener, nullptr, nullptr); }
#else
using TSize = std::size_t;
constexpr int kSendFlags = MSG_NOSIGNAL;

bool Interrupted() { return errno == EINTR; }

int Poll(pollfd* fds, int count, int timeoutMs) {
    return ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
}

void CloseSocket(TSocketId socket) { ::close(socket); }

TSocketId NewSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

TSocketId AcceptSocket(TSocketId listener) {
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}
#endif

// Winsock takes lengths as int, so a larger size is cut to INT_MAX instead of turning negative.
TSize Chunk(std::size_t size) { return static_cast<TSize>(std::min<std::size_t>(size, INT_MAX)); }

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

}  // namespace

TFd::~TFd() { Reset(); }

TFd& TFd::operator=(TFd&& other) noexcept {
    if (this != &other) {
        Reset();
        FFd = other.Release();
    }
    return *this;
}

TSocketId TFd::Release() {
    const TSocketId socket = FFd;
    FFd = kNoSocket;
    return socket;
}

// Forgetting the id keeps a second Reset or the destructor from closing a number the system may
// have given to another socket.
void TFd::Reset() {
    if (Valid()) CloseSocket(FFd);
    FFd = kNoSocket;
}

// Port 0 lets the system pick a free port, which getsockname then reads back; `port` is written
// only on success.
TFd ListenOnLoopback(int& port) {
    TFd socket(NewSocket());
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (!socket.Valid() || ::bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(socket.Get(), 16) != 0 ||
        ::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return TFd();
    port = ntohs(address.sin_port);
    return socket;
}

TFd Accept(TSocketId listener) {
    TFd socket(AcceptSocket(listener));
    const int on = 1;
    if (socket.Valid())
        ::setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                     sizeof on);
    return socket;
}

// One thread can do both ends because connect completes against the listen backlog before Accept
// runs. On failure `read` is invalid, though `write` may still hold an open socket.
TSocketPair ConnectedPair() {
    int port = 0;
    const TFd listener = ListenOnLoopback(port);
    TSocketPair pair{TFd(), TFd(NewSocket())};
    const sockaddr_in address = Loopback(port);
    if (listener.Valid() && pair.write.Valid() &&
        ::connect(pair.write.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
            0)
        pair.read = Accept(listener.Get());
    return pair;
}

long Receive(TSocketId socket, std::uint8_t* into, std::size_t size) {
    for (;;) {
        const auto got = ::recv(socket, reinterpret_cast<char*>(into), Chunk(size), 0);
        if (got >= 0 || !Interrupted()) return static_cast<long>(got);
    }
}

long Send(TSocketId socket, const std::uint8_t* bytes, std::size_t size) {
    for (;;) {
        const auto sent =
            ::send(socket, reinterpret_cast<const char*>(bytes), Chunk(size), kSendFlags);
        if (sent >= 0 || !Interrupted()) return static_cast<long>(sent);
    }
}

// The stop socket is checked first, so it wins when both are ready, and a failed poll also counts
// as stopped. A hang-up or error on `socket` yields kReadable, leaving the next Receive to report
// it.
TWait WaitReadable(TSocketId socket, TSocketId stop, int timeoutMs) {
    pollfd fds[] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
    for (;;) {
        const int ready = Poll(fds, 2, timeoutMs);
        if (ready < 0 && Interrupted()) continue;
        if (ready == 0) return TWait::kTimedOut;
        if (ready < 0 || fds[1].revents != 0) return TWait::kStopped;
        return TWait::kReadable;
    }
}

}  // namespace iot::test::tds
