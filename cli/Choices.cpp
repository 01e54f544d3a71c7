#include "cli/Choices.h"

#include "cli/ConsoleTexts.h"
#include "data/TextUtil.h"

#include <iterator>

namespace iot::cli {
namespace {

constexpr const char* kProductWords[] = {"sms", "school", "buffet"};
constexpr const char* kDeviceWords[] = {"suprema", "toosun", "clock6000", "elmosanat"};

template <std::size_t N>
std::optional<int> IndexOf(const char* const (&words)[N], std::string_view word) {
    for (std::size_t i = 0; i < N; ++i)
        if (SameIgnoringCase(words[i], word)) return static_cast<int>(i);
    return std::nullopt;
}

template <std::size_t N>
std::string Joined(const char* const (&words)[N]) {
    std::string joined;
    for (const char* word : words) joined += (joined.empty() ? "" : "|") + std::string(word);
    return joined;
}

}  // namespace

std::optional<int> ProductFromWord(std::string_view word) { return IndexOf(kProductWords, word); }
std::optional<int> DeviceFromWord(std::string_view word) { return IndexOf(kDeviceWords, word); }
std::string ProductWords() { return Joined(kProductWords); }
std::string DeviceWords() { return Joined(kDeviceWords); }

std::string ProductName(std::optional<int> target) {
    if (!target || *target < 0 || *target >= static_cast<int>(std::size(texts::kProducts)))
        return texts::kUnknownProduct;
    return texts::kProducts[*target];
}

}  // namespace iot::cli
