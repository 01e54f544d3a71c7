#pragma once

namespace iot::test {

// What every provider string of a SQL Server login ends with.
inline constexpr char kProviderTail[] =
    ";Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;Workstation ID=.;"
    "Use Encryption for Data=False;Tag with column collation when possible=False";

}  // namespace iot::test
