#include "BatchSplitCheck.h"

#include "data/TextUtil.h"

namespace iot::test {

namespace {

bool IsGo(std::string_view text) {
    return text.size() >= 2 && UpperAscii(text.substr(0, 2)) == "GO";
}

// Where the first separator's line feed is, found without the splitter's own search.
std::size_t FirstSeparator(std::string_view text) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        if (IsGo(text.substr(at + 1))) return at;
    return std::string_view::npos;
}

}  // namespace

std::string BatchesMismatch(std::string_view text, const std::vector<std::string>& batches) {
    const std::size_t firstSeparator = FirstSeparator(text);
    if (batches.empty()) {
        // Only a blank first batch stops the cut before anything was sent.
        const bool blankStart = IsBlank(text.substr(0, firstSeparator));
        return blankStart ? "" : "no batch, though the text starts with a statement";
    }
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlankChar(text[at])) ++at;
    };
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const std::string& batch = batches[i];
        const std::string number = std::to_string(i);
        if (IsBlank(batch)) return "batch " + number + " is blank";
        skipBlanks();
        if (text.substr(at, batch.size()) != batch)
            return "batch " + number + " is not the text at " + std::to_string(at);
        at += batch.size();
        // The first batch lost its separator's line feed to the trim; a later one ends with it.
        const bool endedAtSeparator =
            i == 0 ? firstSeparator != std::string_view::npos : batch.ends_with('\n');
        if (!endedAtSeparator) continue;
        if (i == 0) skipBlanks();
        if (text[at - 1] != '\n' || !IsGo(text.substr(at)))
            return "no separator after batch " + number;
        at += 2;
    }
    skipBlanks();
    return at == text.size() ? "" : "text left after the batches at " + std::to_string(at);
}

}  // namespace iot::test
