#pragma once

// The messages of the data layer, as the user reads them. UTF-8, spelled with the letters of
// code page 1256 (Arabic yeh), as the settings files and older installations use.

namespace iot::texts {

inline constexpr const char kCannotConnect[] = "امکان برقراري ارتباط با بانک وجود ندارد";
// A batch that finds the connection closed where it may not open it again.
inline constexpr const char kNotConnected[] = "ارتباط با بانک برقرار نيست";
// A batch that failed without a message of its own.
inline constexpr const char kUnknownBatchError[] = "خطاي ناشناخته در اجراي دستور";
// The settings name no authentication type the program knows.
inline constexpr const char kNoAuthenticationType[] =
    "نوع ورود به بانک (Type) در فايل InitPrg.ini معتبر نيست";
// The machine has no ODBC driver manager, or it refuses to work.
inline constexpr const char kOdbcUnavailable[] = "مدير ODBC در اين سيستم در دسترس نيست";

}  // namespace iot::texts
