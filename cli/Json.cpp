#include "cli/Json.h"

#include "data/TextUtil.h"

#include <cstdio>

namespace iot::cli {

void TJsonWriter::Key(std::string_view name) {
    Separate();
    Quoted(name);
    FOut << ": ";
    FAfterKey = true;
}

void TJsonWriter::String(std::string_view text) {
    Separate();
    Quoted(text);
}

void TJsonWriter::Quoted(std::string_view text) {
    // JSON is UTF-8: a byte that is none stands as U+FFFD rather than breaking the document.
    const std::string valid =
        IsValidUtf8(text) ? std::string(text) : Utf16ToUtf8(Utf8ToUtf16(text));
    FOut << '"';
    for (const char c : valid) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            FOut << '\\' << c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            FOut << escaped;
        } else {
            FOut << c;
        }
    }
    FOut << '"';
}

void TJsonWriter::Number(std::int64_t value) {
    Separate();
    FOut << value;
}

void TJsonWriter::Bool(bool value) {
    Separate();
    FOut << (value ? "true" : "false");
}

void TJsonWriter::Null() {
    Separate();
    FOut << "null";
}

void TJsonWriter::Raw(std::string_view json) {
    Separate();
    const std::string indent(2 * FHasElements.size(), ' ');
    for (const char c : json) {
        FOut << c;
        if (c == '\n') FOut << indent;
    }
}

void TJsonWriter::Open(char bracket) {
    Separate();
    FOut << bracket;
    FHasElements.push_back(false);
}

void TJsonWriter::Close(char bracket) {
    const bool hadElements = FHasElements.back();
    FHasElements.pop_back();
    if (hadElements) NewLine();
    FOut << bracket;
}

void TJsonWriter::Separate() {
    if (FAfterKey) {
        FAfterKey = false;
        return;
    }
    if (FHasElements.empty()) return;
    if (FHasElements.back()) FOut << ',';
    FHasElements.back() = true;
    NewLine();
}

void TJsonWriter::NewLine() { FOut << '\n' << std::string(2 * FHasElements.size(), ' '); }

}  // namespace iot::cli
