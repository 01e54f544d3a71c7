#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace iot::test {

// What each hostile name would run if it escaped its brackets or its batch.
inline constexpr char kCanaryTable[] = "dbo.Canary";

// Names that SQL Server allows inside brackets, each shaped to run its tail as SQL of its own
// if the name could cut a batch ("GO" after a line break), end its brackets ("]") or end a
// string literal ("'").
struct THostileName {
    const char* name;
    std::string text;
};

inline void PrintTo(const THostileName& name, std::ostream* os) { *os << name.name; }

inline const std::vector<THostileName> kHostileNames = {
    {"LineFeedGo", "s\nGO\nCREATE TABLE dbo.Canary (a int) --"},
    {"CrLfGo", "s\r\nGO\r\nCREATE TABLE dbo.Canary (a int) --"},
    {"CarriageReturnGo", "s\rGO\rCREATE TABLE dbo.Canary (a int) --"},
    {"LowerGoGluedToTheTail", "s\ngoCREATE TABLE dbo.Canary (a int) --"},
    {"Bracket", "s] CREATE TABLE dbo.Canary (a int) --["},
    {"Quote", "s'; CREATE TABLE dbo.Canary (a int) --"},
};

}  // namespace iot::test
