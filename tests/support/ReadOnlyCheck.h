#pragma once

#include <string>
#include <string_view>

namespace iot::test {

// What in `batch` would change anything but the batch's own table variables: the first such
// statement's start, or empty when there is none.
std::string ChangeIn(std::string_view batch);

}  // namespace iot::test
