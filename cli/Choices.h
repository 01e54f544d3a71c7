#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace iot::cli {

// The words that name a product (sms, school, buffet) and a device kind (suprema, toosun,
// clock6000, elmosanat) on the command line, as target and kind indices; none for another word.
std::optional<int> ProductFromWord(std::string_view word);
std::optional<int> DeviceFromWord(std::string_view word);

// "sms|school|buffet", for the help and for a refusal.
std::string ProductWords();
std::string DeviceWords();

// The English name of a product, "unknown product" for none.
std::string ProductName(std::optional<int> target);

}  // namespace iot::cli
