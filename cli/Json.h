#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace iot::cli {

// Writes one JSON document, indented, as its parts are given; texts are UTF-8, and what is not
// valid UTF-8 in them is written as U+FFFD, so that the document always is.
class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& out) : FOut(out) {}
    ~TJsonWriter() { FOut << '\n'; }
    TJsonWriter(const TJsonWriter&) = delete;
    TJsonWriter& operator=(const TJsonWriter&) = delete;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The name of the next member of an object.
    void Key(std::string_view name);

    void String(std::string_view text);
    void Number(std::int64_t value);
    void Bool(bool value);
    void Null();
    // A value that is a JSON document already, as another writer wrote it; laid out at this depth.
    void Raw(std::string_view json);

    // A member at once: the key and its value.
    template <class T>
    void Member(std::string_view name, const T& value) {
        Key(name);
        Value(value);
    }

private:
    void Value(std::string_view text) { String(text); }
    void Value(const char* text) { String(text); }
    void Value(bool value) { Bool(value); }
    template <std::integral T>
    void Value(T value) {
        Number(static_cast<std::int64_t>(value));
    }

    void Quoted(std::string_view text);
    void Open(char bracket);
    void Close(char bracket);
    // Before a value: the comma and line break an array's element needs.
    void Separate();
    void NewLine();

    std::ostream& FOut;
    std::vector<bool> FHasElements;  // per open object or array
    bool FAfterKey = false;
};

}  // namespace iot::cli
