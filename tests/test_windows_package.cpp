#include "data/Cp1256.h"
#include "data/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace iot {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Notepad shows a UTF-8 file right only with its byte-order mark, and its lines only at CR LF.
TEST(WindowsPackage, ReadMeIsPersianFirstThenEnglishForNotepad) {
    const std::string readMe = ReadFile(IOT_PACKAGING_DIR "/README-windows.txt");
    ASSERT_TRUE(readMe.starts_with(kUtf8Bom));
    EXPECT_TRUE(IsValidUtf8(readMe));
    for (std::size_t i = 0; i < readMe.size(); ++i) {
        const bool lineEnd = readMe[i] == '\n'   ? i > 0 && readMe[i - 1] == '\r'
                             : readMe[i] == '\r' ? i + 1 < readMe.size() && readMe[i + 1] == '\n'
                                                 : true;
        EXPECT_TRUE(lineEnd) << "a line ends without CR LF at byte " << i;
    }
    const std::size_t english = readMe.find("IOTorvisk for Windows (64-bit)\r\n");
    ASSERT_NE(english, std::string::npos);
    const std::string persian = readMe.substr(kUtf8Bom.size(), english - kUtf8Bom.size());
    const std::string firstLine = persian.substr(0, persian.find("\r\n"));
    EXPECT_TRUE(std::any_of(firstLine.begin(), firstLine.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0xD8; }))
        << "the first line is not Persian: " << firstLine;
    // Spelled with the letters the Arabic code page holds, as the program's own texts are.
    EXPECT_TRUE(Utf8ToCp1256(persian));
    const std::string rest = readMe.substr(english);
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The exe's icon holds the window's icon at every size: the same pictures, byte for byte.
TEST(WindowsPackage, TheExeIconIsTheWindowIcon) {
    const std::string ico = ReadFile(IOT_ICON_DIR "/IOTorvisk.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(Little(ico, 0, 2), 0u);
    EXPECT_EQ(Little(ico, 2, 2), 1u);  // an icon, not a cursor
    const int sizes[] = {16, 32, 48, 256};
    ASSERT_EQ(Little(ico, 4, 2), std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const std::size_t entry = 6 + 16 * i;
        ASSERT_LE(entry + 16, ico.size());
        EXPECT_EQ(Little(ico, entry, 1), static_cast<std::uint32_t>(sizes[i] % 256));
        EXPECT_EQ(Little(ico, entry + 1, 1), static_cast<std::uint32_t>(sizes[i] % 256));
        EXPECT_EQ(Little(ico, entry + 6, 2), 32u);  // bits per pixel
        const std::uint32_t length = Little(ico, entry + 8, 4);
        const std::uint32_t offset = Little(ico, entry + 12, 4);
        ASSERT_LE(offset + length, ico.size());
        EXPECT_EQ(ico.substr(offset, length),
                  ReadFile(IOT_ICON_DIR "/IOTorvisk-" + std::to_string(sizes[i]) + ".png"))
            << sizes[i];
    }
}

}  // namespace
}  // namespace iot
