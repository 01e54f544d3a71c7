// What Explorer and the file's properties read of the program: its version information and its
// icon, read from the built exe by the calls they use.
#include "app/Captions.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace iot {
namespace {

// Sizes the buffer by bytes because UTF-8 never needs more UTF-16 units than it has bytes: a
// two-byte Persian letter becomes one unit, a four-byte character two. The call returns the units
// written, and the resize cuts the rest; on failure that is 0, so the result is empty.
std::wstring Widen(std::string_view utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    return wide;
}

const std::wstring kExe = Widen(IOT_EXE_PATH);

class VersionInformation : public testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the queries always have a loaded
    // block to read.
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(kExe.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "the exe has no version information";
        FInfo.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(kExe.c_str(), 0, size, FInfo.data()));
    }

    // The result points into FInfo, not to a copy, so it lasts only as long as the fixture's
    // buffer. Nothing checks T against the value stored at the path; the caller must pick the
    // matching type.
    template <class T>
    const T* Query(const std::wstring& path) {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(FInfo.data(), path.c_str(), &value, &length) || length == 0)
            return nullptr;
        return static_cast<const T*>(value);
    }

    // The key is the translation's language and code page in hex: 0429, then 04B0, which is 1200.
    // A missing string gives a readable mismatch instead of a null pointer.
    std::wstring Text(const wchar_t* name) {
        const auto* text = Query<wchar_t>(std::wstring(L"\\StringFileInfo\\042904B0\\") + name);
        return text ? text : L"(none)";
    }

    std::vector<char> FInfo;
};

TEST_F(VersionInformation, NamesTheProductItsVersionAndWhatItDoes) {
    struct TTranslation {
        WORD language;
        WORD codePage;
    };
    const auto* translation = Query<TTranslation>(L"\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation->language, 0x0429);  // Persian
    EXPECT_EQ(translation->codePage, 1200);    // Unicode

    EXPECT_EQ(Text(L"ProductName"), L"IOTorvisk");
    EXPECT_EQ(Text(L"ProductVersion"), Widen(IOT_VERSION));
    EXPECT_EQ(Text(L"FileVersion"), Widen(IOT_VERSION));
    EXPECT_EQ(Text(L"OriginalFilename"), L"IOTorvisk.exe");
    std::string title = texts::kAppTitle;
    title.pop_back();  // the task bar's trailing blank
    EXPECT_EQ(Text(L"FileDescription"), Widen(title));

    const auto* fixed = Query<VS_FIXEDFILEINFO>(L"\\");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // Major is the high word and minor the low: 0x00020005 would be 2.5.
    EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), IOT_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwProductVersionMS), IOT_VERSION_MINOR);
}

TEST(ExeIcon, ExplorerAndTheWindowClassFindIt) {
    // Index -1 with no arrays asks for the number of icons; the sizes of one icon count once.
    EXPECT_EQ(ExtractIconExW(kExe.c_str(), -1, nullptr, nullptr, 0), 1u);
    // Mapped as data, the exe gives up its resources without its code being run.
    const HMODULE exe = LoadLibraryExW(kExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(exe);
    // Qt's window class asks for this name.
    for (const int size : {16, 32, 48, 256}) {
        const auto icon =
            static_cast<HICON>(LoadImageW(exe, L"IDI_ICON1", IMAGE_ICON, size, size, 0));
        EXPECT_TRUE(icon) << size;
        if (icon) DestroyIcon(icon);
    }
    FreeLibrary(exe);
}

}  // namespace
}  // namespace iot
