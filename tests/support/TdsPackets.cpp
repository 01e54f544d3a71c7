/*
 * Turns socket bytes into TDS messages and back. ReadMessage joins packets until one is marked as
 * the last, and WriteMessage cuts a payload into packets again; ParseLogin and BatchText pull
 * fields out of what was read and return nothing when the lengths do not fit. TTokenWriter appends
 * an answer's tokens to FBytes in call order. ColumnMetadata must precede the rows it describes,
 * because Row relies on the column forms it recorded.
 */
#include "TdsPackets.h"

#include "data/TextUtil.h"

namespace iot::test::tds {
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::uint8_t kEndOfMessage = 0x01;

// Nothing is checked here, so callers make sure that at + width lies within the bytes. Going from
// the last byte down makes the first the lowest: 34 12 reads as 0x1234.
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

std::string Ucs2ToUtf8(const std::uint8_t* bytes, std::size_t characters) {
    std::u16string text(characters, u'\0');
    for (std::size_t i = 0; i < characters; ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return Utf16ToUtf8(text);
}

// Waiting before each receive lets `stop` break off a read in the middle of a packet. False covers
// a stop, a closed peer and a failure alike; a size of 0 succeeds without waiting.
bool ReadExact(TSocketId socket, TSocketId stop, std::uint8_t* into, std::size_t size) {
    while (size > 0) {
        if (WaitReadable(socket, stop, -1) != TWait::kReadable) return false;
        const long got = Receive(socket, into, size);
        if (got <= 0) return false;
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(TSocketId socket, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const long sent = Send(socket, bytes, size);
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

std::optional<TMessage> ReadMessage(TSocketId socket, TSocketId stop) {
    TMessage message;
    for (bool first = true;; first = false) {
        std::uint8_t header[kHeaderSize];
        if (!ReadExact(socket, stop, header, kHeaderSize)) return std::nullopt;
        const std::size_t length = (header[2] << 8) | header[3];
        // The length counts the header, so 0x01 0x00 means 256 bytes with 248 of payload. A value
        // below the header's size would wrap around in the subtraction below.
        if (length < kHeaderSize) return std::nullopt;
        if (first) message.type = header[0];
        const auto at = message.payload.size();
        message.payload.resize(at + length - kHeaderSize);
        if (!ReadExact(socket, stop, message.payload.data() + at, length - kHeaderSize))
            return std::nullopt;
        if (header[1] & kEndOfMessage) return message;
    }
}

bool WriteMessage(TSocketId socket, std::uint8_t type, const std::vector<std::uint8_t>& payload,
                  int packetSize, std::uint16_t spid) {
    // The header comes out of the packet size, which must therefore exceed 8. With 4096 the room
    // is 4088, and a payload of 10000 goes as 4088, 4088 and 1824 bytes.
    const std::size_t room = static_cast<std::size_t>(packetSize) - kHeaderSize;
    std::size_t at = 0;
    std::uint8_t packetId = 1;
    // The body runs once even for an empty payload, so the client still gets a packet marked as
    // the end.
    do {
        const std::size_t size = std::min(room, payload.size() - at);
        const bool last = at + size == payload.size();
        const std::size_t length = size + kHeaderSize;
        std::vector<std::uint8_t> packet = {type,
                                            last ? kEndOfMessage : std::uint8_t{0},
                                            static_cast<std::uint8_t>(length >> 8),
                                            static_cast<std::uint8_t>(length),
                                            static_cast<std::uint8_t>(spid >> 8),
                                            static_cast<std::uint8_t>(spid),
                                            packetId++,
                                            0};
        packet.insert(packet.end(), payload.begin() + at, payload.begin() + at + size);
        if (!WriteAll(socket, packet.data(), packet.size())) return false;
        at += size;
    } while (at < payload.size());
    return true;
}

// The fixed part must reach 72 bytes because the last pair read, the database's, sits at 68 to 71.
std::optional<TLogin> ParseLogin(const std::vector<std::uint8_t>& payload) {
    constexpr std::size_t kFixedPart = 72;
    if (payload.size() < kFixedPart) return std::nullopt;
    // Each variable field is an (offset, length in characters) pair in the fixed part.
    const auto field = [&](std::size_t at, bool obfuscated) -> std::optional<std::string> {
        const std::size_t offset = Le(payload, at, 2);
        const std::size_t characters = Le(payload, at + 2, 2);
        if (offset + 2 * characters > payload.size()) return std::nullopt;
        std::vector<std::uint8_t> bytes(payload.begin() + offset,
                                        payload.begin() + offset + 2 * characters);
        if (obfuscated) {
            // The client swaps each byte's halves and then XORs with 0xA5, so the steps are undone
            // in reverse: 0xB3 becomes 0x16 and then 0x61, the letter a.
            for (auto& byte : bytes) {
                byte ^= 0xA5;
                byte = static_cast<std::uint8_t>((byte >> 4) | (byte << 4));
            }
        }
        return Ucs2ToUtf8(bytes.data(), characters);
    };
    const auto user = field(40, false);
    const auto password = field(44, true);
    const auto database = field(68, false);
    if (!user || !password || !database) return std::nullopt;
    return TLogin{Le(payload, 4, 4), static_cast<int>(Le(payload, 8, 4)), *user, *password,
                  *database};
}

std::optional<std::string> BatchText(const std::vector<std::uint8_t>& payload, bool allHeaders) {
    std::size_t start = 0;
    if (allHeaders) {
        if (payload.size() < 4) return std::nullopt;
        // The leading length counts its own four bytes too, so it is also where the text starts:
        // 22 means that the text begins at byte 22.
        start = Le(payload, 0, 4);
    }
    // Text is two bytes a character, so an odd remainder is refused, as is a start past the end.
    if (start > payload.size() || (payload.size() - start) % 2 != 0) return std::nullopt;
    return Ucs2ToUtf8(payload.data() + start, (payload.size() - start) / 2);
}

// Offsets count from the payload's start: four entries of five bytes and the 0xFF end mark take 21
// bytes, so the first data lies at 0x15, and its six bytes put the next at 0x1B.
std::vector<std::uint8_t> PreLoginReply() {
    // Option table (token, offset, length), then the data: version 9.0.5000, encryption not
    // supported, instance accepted, no MARS.
    return {0x00, 0x00, 0x15, 0x00, 0x06,  //
            0x01, 0x00, 0x1B, 0x00, 0x01,  //
            0x02, 0x00, 0x1C, 0x00, 0x01,  //
            0x04, 0x00, 0x1D, 0x00, 0x01,  //
            0xFF,                          //
            0x09, 0x00, 0x13, 0x88, 0x00, 0x00, 0x02, 0x00, 0x00};
}

void TTokenWriter::LoginAck(std::uint32_t tdsVersion) {
    PutU8(0xAD);
    // Remembers where the length goes: two zero bytes hold its place until PatchLength fills them
    // in, once the token's end is known.
    const auto start = FBytes.size();
    PutLe(0, 2);
    PutU8(1);  // T-SQL
    PutBe32(tdsVersion);
    PutBVarChar("Microsoft SQL Server");
    PutBe32(0x09001388);  // 9.0.5000
    PatchLength(start);
}

void TTokenWriter::EnvChange(std::uint8_t type, std::string_view newValue,
                             std::string_view oldValue) {
    PutU8(0xE3);
    const auto start = FBytes.size();
    PutLe(0, 2);
    PutU8(type);
    PutBVarChar(newValue);
    PutBVarChar(oldValue);
    PatchLength(start);
}

void TTokenWriter::Info(int number, int state, int severity, std::string_view message) {
    Message(0xAB, number, state, severity, message);
}

void TTokenWriter::Error(int number, int state, int severity, std::string_view message) {
    Message(0xAA, number, state, severity, message);
}

void TTokenWriter::Done(std::uint16_t status, std::uint64_t rowCount) {
    PutU8(0xFD);
    PutLe(status, 2);
    PutLe(0, 2);  // current command
    // The client reads the count by its TDS version, so a width that doesn't match would shift
    // what follows.
    PutLe(rowCount, FWide ? 8 : 4);
}

void TTokenWriter::ColumnMetadata(
    const std::vector<std::string>& names,
    const std::vector<std::vector<std::optional<std::string>>>& rows) {
    constexpr std::uint8_t kNVarChar = 0xE7;
    constexpr std::uint16_t kNullable = 0x01;
    constexpr std::uint16_t kMaxBytes = 8000;
    constexpr std::uint16_t kMax = 0xFFFF;
    // A column's type is declared before its rows, so they are all scanned first, and one long
    // value switches the whole column: 4000 UTF-16 units make 8000 bytes and stay plain, 4001 make
    // it nvarchar(max).
    FMaxColumns.assign(names.size(), false);
    // Only TDS 7.2 and later carry nvarchar(max).
    for (const auto& row : rows) {
        for (std::size_t i = 0; FWide && i < row.size() && i < names.size(); ++i)
            FMaxColumns[i] =
                FMaxColumns[i] || (row[i] && 2 * Utf8ToUtf16(*row[i]).size() > kMaxBytes);
    }
    PutU8(0x81);
    PutLe(names.size(), 2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        PutLe(0, FWide ? 4 : 2);  // user type
        PutLe(kNullable, 2);
        PutU8(kNVarChar);
        PutLe(FMaxColumns[i] ? kMax : kMaxBytes, 2);
        for (const std::uint8_t byte : {0x09, 0x04, 0xD0, 0x00, 0x34}) PutU8(byte);  // collation
        PutBVarChar(name);
    }
}

void TTokenWriter::Row(const std::vector<std::optional<std::string>>& values) {
    constexpr std::uint16_t kNull = 0xFFFF;
    constexpr std::uint64_t kPlpNull = ~std::uint64_t{0};
    PutU8(0xD1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& value = values[i];
        // A value must take the form its column was declared with, even a short or null one. In a
        // max column 5000 units go as 10000 in eight bytes, 10000 in four, the text and a
        // four-byte 0.
        const bool max = i < FMaxColumns.size() && FMaxColumns[i];
        if (!value) {
            max ? PutLe(kPlpNull, 8) : PutLe(kNull, 2);
            continue;
        }
        const std::size_t bytes = 2 * Utf8ToUtf16(*value).size();
        // nvarchar(max) goes as its length, then one chunk of it, then a chunk of none.
        if (max) {
            PutLe(bytes, 8);
            PutLe(bytes, 4);
        } else {
            PutLe(bytes, 2);
        }
        PutUcs2(*value);
        if (max) PutLe(0, 4);
    }
}

void TTokenWriter::Message(std::uint8_t token, int number, int state, int severity,
                           std::string_view text) {
    PutU8(token);
    const auto start = FBytes.size();
    PutLe(0, 2);
    PutLe(static_cast<std::uint32_t>(number), 4);
    PutU8(static_cast<std::uint8_t>(state));
    PutU8(static_cast<std::uint8_t>(severity));
    PutUsVarChar(text);
    PutBVarChar("TDSTEST");  // server name
    PutBVarChar("");         // procedure
    PutLe(1, FWide ? 4 : 2);
    PatchLength(start);
}

void TTokenWriter::PutLe(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) FBytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void TTokenWriter::PutBe32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        FBytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void TTokenWriter::PutUcs2(std::string_view utf8) {
    for (const char16_t unit : Utf8ToUtf16(utf8)) PutLe(unit, 2);
}

void TTokenWriter::PutBVarChar(std::string_view utf8) {
    // The count is in UTF-16 units, not bytes, and is cut to one byte while the text goes out
    // whole, so a text must not exceed 255 units.
    PutU8(static_cast<std::uint8_t>(Utf8ToUtf16(utf8).size()));
    PutUcs2(utf8);
}

void TTokenWriter::PutUsVarChar(std::string_view utf8) {
    PutLe(Utf8ToUtf16(utf8).size(), 2);
    PutUcs2(utf8);
}

void TTokenWriter::PatchLength(std::size_t start) {
    // The length leaves out its own two bytes: with `start` at 10 and 25 bytes in the buffer, it
    // is 13.
    const auto length = FBytes.size() - start - 2;
    FBytes[start] = static_cast<std::uint8_t>(length);
    FBytes[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

}  // namespace iot::test::tds
