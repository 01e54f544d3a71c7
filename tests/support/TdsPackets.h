#pragma once

#include "Sockets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The wire format of TDS 7.x as the test server needs it: packets, the login record and the
// tokens of an answer.
namespace iot::test::tds {

enum TPacketType : std::uint8_t {
    kSqlBatch = 1,
    kRpc = 3,
    kReply = 4,
    kAttention = 6,
    kTransactionManager = 14,
    kLogin7 = 16,
    kPreLogin = 18,
};

// DONE status bits.
enum TDoneStatus : std::uint16_t {
    kDoneFinal = 0x00,
    kDoneMore = 0x01,
    kDoneError = 0x02,
    kDoneCount = 0x10,
    kDoneAttention = 0x20,
};

// The LOGINACK values of TDS 7.1, 7.2 and 7.4: the client accepts only these exact numbers.
inline constexpr std::uint32_t kTds71 = 0x71000001;
inline constexpr std::uint32_t kTds72 = 0x72090002;
inline constexpr std::uint32_t kTds74 = 0x74000004;

struct TMessage {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;  // the packets' contents, headers removed
};

// Reads one whole message (every packet up to end-of-message). Nothing when the peer closed,
// the socket failed or `stop` became readable.
std::optional<TMessage> ReadMessage(TSocketId socket, TSocketId stop);
// Cuts `payload` into packets of at most `packetSize` bytes. False when the peer is gone.
bool WriteMessage(TSocketId socket, std::uint8_t type, const std::vector<std::uint8_t>& payload,
                  int packetSize, std::uint16_t spid);

// What the server takes from a LOGIN7 record.
struct TLogin {
    std::uint32_t tdsVersion = 0;
    int packetSize = 0;
    std::string user;
    std::string password;  // de-obfuscated
    std::string database;
};
std::optional<TLogin> ParseLogin(const std::vector<std::uint8_t>& payload);

// The text of a SQL batch; from TDS 7.2 on the request begins with ALL_HEADERS.
std::optional<std::string> BatchText(const std::vector<std::uint8_t>& payload, bool allHeaders);

// The server's PRELOGIN answer: version, encryption not supported, no instance, no MARS.
std::vector<std::uint8_t> PreLoginReply();

// Tokens of an answer, in the layout of the negotiated TDS version.
class TTokenWriter {
public:
    explicit TTokenWriter(std::uint32_t tdsVersion) : FWide(tdsVersion >= kTds72) {}

    void LoginAck(std::uint32_t tdsVersion);
    void EnvChange(std::uint8_t type, std::string_view newValue, std::string_view oldValue);
    void Info(int number, int state, int severity, std::string_view message);
    void Error(int number, int state, int severity, std::string_view message);
    void Done(std::uint16_t status, std::uint64_t rowCount = 0);
    // A result set whose columns are all nullable nvarchar(4000), but for a column that holds a
    // longer value among `rows`, which is nvarchar(max) as a trigger's text is; then its rows
    // (nothing: NULL).
    void ColumnMetadata(const std::vector<std::string>& names,
                        const std::vector<std::vector<std::optional<std::string>>>& rows);
    void Row(const std::vector<std::optional<std::string>>& values);

    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }

private:
    void Message(std::uint8_t token, int number, int state, int severity, std::string_view text);
    void PutU8(std::uint8_t value) { FBytes.push_back(value); }
    void PutLe(std::uint64_t value, int bytes);
    void PutBe32(std::uint32_t value);
    void PutUcs2(std::string_view utf8);
    void PutBVarChar(std::string_view utf8);
    void PutUsVarChar(std::string_view utf8);
    // Writes a token's 2-byte length for everything appended since `start`.
    void PatchLength(std::size_t start);

    bool FWide;
    std::vector<bool> FMaxColumns;  // of the result set being written: nvarchar(max)
    std::vector<std::uint8_t> FBytes;
};

// ENVCHANGE types.
enum TEnvChange : std::uint8_t {
    kEnvDatabase = 1,
    kEnvLanguage = 2,
    kEnvPacketSize = 4,
};

}  // namespace iot::test::tds
