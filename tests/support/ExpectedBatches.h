#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace iot::test {

// The batches a command must send for one choice, as written by hand in tests/expected/<name>/:
// 1.sql, 2.sql, ... byte for byte.
std::vector<std::string> ExpectedBatches(std::string_view name);

// A script the program once sent, kept in tests/reference/ as the rule that its successor must
// match: `path` is relative to that folder, e.g. "links/qrBioStarToMeldane.sql".
std::string ReferenceScript(std::string_view path);

}  // namespace iot::test
