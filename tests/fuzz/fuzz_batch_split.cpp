// The batch splitter on any text: its batches and their separators give back the text.
#include "FuzzCheck.h"

#include "data/BatchRunner.h"
#include "tests/support/BatchSplitCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string mismatch = iot::test::BatchesMismatch(text, iot::SplitScriptBatches(text));
    if (!mismatch.empty()) iot::fuzz::Fail(mismatch, data, size);
    return 0;
}
