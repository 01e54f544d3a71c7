#include "ScriptComposer.h"

#include "data/TextUtil.h"

#include <map>

namespace iot {
namespace {

constexpr std::string_view kSetVar = ":setvar ";
constexpr std::string_view kInclude = ":r ";
// Deeper than any real script nests its parts: a part that includes itself stops here.
constexpr int kMaxDepth = 8;

class TComposition {
public:
    explicit TComposition(const TPartLookup& parts) : FParts(parts) {}

    void Add(std::string_view text, int depth) {
        if (depth > kMaxDepth) throw TCompositionError("parts nest too deep");
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line =
                text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
            text.remove_prefix(line.size());
            AddLine(line, depth);
        }
        if (!FText.empty() && FText.back() != '\n') FText += '\n';
    }

    std::string Text() && { return std::move(FText); }

private:
    void AddLine(std::string_view line, int depth) {
        const std::string_view content = TrimView(line);
        if (content.starts_with(kSetVar)) {
            SetVariable(TrimView(content.substr(kSetVar.size())));
        } else if (content.starts_with(kInclude)) {
            const std::string name = Substituted(TrimView(content.substr(kInclude.size())));
            const std::optional<std::string_view> part = FParts(name);
            if (!part) throw TCompositionError("no part named " + name);
            Add(*part, depth + 1);
        } else {
            FText += Substituted(line);
        }
    }

    void SetVariable(std::string_view definition) {
        const std::size_t blank = definition.find(' ');
        if (blank == std::string_view::npos) throw TCompositionError("no value in :setvar");
        std::string_view value = TrimView(definition.substr(blank + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        FVariables[std::string(definition.substr(0, blank))] = Substituted(value);
    }

    std::string Substituted(std::string_view text) const {
        std::string result;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t open = text.find("$(", at);
            if (open == std::string_view::npos) {
                result += text.substr(at);
                break;
            }
            const std::size_t close = text.find(')', open);
            if (close == std::string_view::npos) throw TCompositionError("unclosed $(");
            const std::string name(text.substr(open + 2, close - open - 2));
            const auto variable = FVariables.find(name);
            if (variable == FVariables.end()) throw TCompositionError("no variable " + name);
            result += text.substr(at, open - at);
            result += variable->second;
            at = close + 1;
        }
        return result;
    }

    const TPartLookup& FParts;
    std::map<std::string, std::string, std::less<>> FVariables;
    std::string FText;
};

}  // namespace

std::string ComposeScript(std::string_view text, const TPartLookup& parts) {
    TComposition composition(parts);
    composition.Add(text, 0);
    return std::move(composition).Text();
}

}  // namespace iot
