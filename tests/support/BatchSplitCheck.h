#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace iot::test {

// Walks `text` along the batches that were cut from it: blanks, a batch exactly as it stands in
// the text, blanks, the "GO" of the separator that ended it, and so on to the end. Empty when
// the batches and their separators give back the whole text (blanks at the cuts aside), else
// what does not fit.
std::string BatchesMismatch(std::string_view text, const std::vector<std::string>& batches);

}  // namespace iot::test
