#pragma once

// The messages of the data layer, as the user reads them. UTF-8, spelled with the letters of
// code page 1256 (Arabic yeh), as the settings files and older installations use.

namespace iot::texts {

inline constexpr const char kCannotConnect[] = "امکان برقراري ارتباط با بانک وجود ندارد";
// A batch that finds the connection closed where it may not open it again.
inline constexpr const char kNotConnected[] = "ارتباط با بانک برقرار نيست";
// A batch that failed without a message of its own.
inline constexpr const char kUnknownBatchError[] = "خطاي ناشناخته در اجراي دستور";
// The connection has no settings: the settings file was not found, or it names no
// authentication type the program knows.
inline constexpr const char kNoConnectionSettings[] =
    "فايل InitPrg.ini پيدا نشد يا نوع ورود به بانک (Type) در آن معتبر نيست";
// The machine has no ODBC driver manager, or it refuses to work.
inline constexpr const char kOdbcUnavailable[] = "مدير ODBC در اين سيستم در دسترس نيست";

}  // namespace iot::texts
