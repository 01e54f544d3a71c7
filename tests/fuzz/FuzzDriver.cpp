// Drives a fuzz target where clang's libFuzzer is not at hand: every input of the corpus
// directories named on the command line, then inputs that a seeded generator makes from them,
// until -runs=N of them (100000 unless told) or -max_total_time=S seconds, whichever comes
// first; -seed=N picks the generator. A broken property aborts, as under libFuzzer.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

struct TOptions {
    long long runs = 100000;
    long long seconds = 0;  // no limit
    unsigned seed = 1;
    std::vector<std::filesystem::path> corpora;
};

TOptions OptionsOf(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string_view flag) {
            return std::stoll(std::string(arg.substr(flag.size())));
        };
        if (arg.starts_with("-runs="))
            options.runs = value("-runs=");
        else if (arg.starts_with("-max_total_time="))
            options.seconds = value("-max_total_time=");
        else if (arg.starts_with("-seed="))
            options.seed = static_cast<unsigned>(value("-seed="));
        else if (!arg.starts_with('-'))
            options.corpora.emplace_back(arg);
    }
    return options;
}

std::vector<std::string> Corpus(const std::vector<std::filesystem::path>& directories) {
    std::vector<std::string> inputs;
    for (const auto& directory : directories)
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            std::ifstream in(entry.path(), std::ios::binary);
            inputs.emplace_back(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
        }
    if (inputs.empty()) inputs.emplace_back();
    return inputs;
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// What the inputs of both targets are made of: line ends, separators, names, byte-order marks.
constexpr std::string_view kTokens[] = {"\r\n",
                                        "\n",
                                        "\r",
                                        "GO",
                                        "go",
                                        "[IO]",
                                        "[DataBase]",
                                        "=",
                                        ";",
                                        " ",
                                        "\t",
                                        "\"",
                                        "Between2Cart",
                                        "\xFF\xFE",
                                        "\xEF\xBB\xBF",
                                        std::string_view("\0", 1),
                                        "\xC7",
                                        "\xDB\xB0"};

class TMutator {
public:
    TMutator(unsigned seed, const std::vector<std::string>& corpus)
        : FRandom(seed), FCorpus(corpus) {}

    std::string Next() {
        std::string input = Pick();
        for (std::size_t n = Below(4) + 1; n > 0; --n) Mutate(input);
        if (input.size() > kMaxSize) input.resize(kMaxSize);
        return input;
    }

private:
    static constexpr std::size_t kMaxSize = 4096;

    std::size_t Below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(FRandom);
    }
    const std::string& Pick() { return FCorpus[Below(FCorpus.size())]; }

    void Mutate(std::string& input) {
        const std::size_t at = Below(input.size() + 1);
        switch (Below(6)) {
            case 0:
                if (at < input.size()) input[at] = static_cast<char>(Below(256));
                break;
            case 1:
                input.insert(at, 1, static_cast<char>(Below(256)));
                break;
            case 2:
                input.insert(at, kTokens[Below(std::size(kTokens))]);
                break;
            case 3:
                input.erase(at, Below(16));
                break;
            case 4: {
                const std::string& other = Pick();
                const std::size_t from = Below(other.size() + 1);
                input.insert(at, other, from, Below(64));
                break;
            }
            default:
                input.insert(at, input.substr(at, Below(32)));
        }
    }

    std::mt19937 FRandom;
    const std::vector<std::string>& FCorpus;
};

}  // namespace

int main(int argc, char** argv) {
    const TOptions options = OptionsOf(argc, argv);
    const std::vector<std::string> corpus = Corpus(options.corpora);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(options.seconds);
    for (const std::string& input : corpus) Run(input);
    TMutator mutator(options.seed, corpus);
    long long runs = 0;
    while (runs < options.runs &&
           (options.seconds == 0 || std::chrono::steady_clock::now() < deadline)) {
        Run(mutator.Next());
        ++runs;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf(
        "%zu corpus inputs and %lld generated ones (seed %u) in %.1f s: no property broken\n",
        corpus.size(), runs, options.seed, elapsed.count());
    return 0;
}
