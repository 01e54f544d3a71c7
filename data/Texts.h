#pragma once

// The messages of the data layer, as the user reads them. UTF-8, spelled with the letters of
// code page 1256 (Arabic yeh), as the settings files and older installations use.

namespace iot::texts {

inline constexpr const char kCannotConnect[] = "امکان برقراري ارتباط با بانک وجود ندارد";
// A batch that finds the connection closed where it may not open it again.
inline constexpr const char kNotConnected[] = "ارتباط با بانک برقرار نيست";
// A batch that failed without a message of its own.
inline constexpr const char kUnknownBatchError[] = "خطاي ناشناخته در اجراي دستور";
// The connection has no settings: the settings file was not found, or its [DataBase] section
// does not say how to connect (no section, no server, a Type the program does not know).
inline constexpr const char kNoConnectionSettings[] =
    "فايل InitPrg.ini پيدا نشد يا بخش [DataBase] آن براي اتصال به بانک کافي نيست";
// The machine has no ODBC driver manager, or it refuses to work.
inline constexpr const char kOdbcUnavailable[] = "مدير ODBC در اين سيستم در دسترس نيست";
// The parts after kCannotConnect that name what the connection tried to reach; %1 the server,
// the SQL Server login or the database. A failed open is one line: one failed batch, one line.
inline constexpr const char kPartSeparator[] = "؛ ";
inline constexpr const char kPlaceServer[] = "سرور: %1";
inline constexpr const char kPlaceWindowsLogin[] = "نوع ورود: ويندوز";
inline constexpr const char kPlaceSqlLogin[] = "نوع ورود: SQL با نام کاربري %1";
inline constexpr const char kPlaceDatabase[] = "بانک اطلاعاتي: %1";
// %1 one of kConnectReasons.
inline constexpr const char kConnectReason[] = "علت: %1";
// By TConnectReason.
inline constexpr const char* kConnectReasons[] = {
    kOdbcUnavailable,
    "راه انداز ODBC براي SQL Server در اين سيستم نصب نيست",
    "سرور پيدا نشد يا پاسخ نمي دهد: نام سرور، نمونه و پورت آن را بررسي کنيد و اينکه روشن و از "
    "اين سيستم در دسترس باشد",
    "سرور ورود را نپذيرفت: نام کاربري يا رمز عبور درست نيست، يا سرور اين نوع ورود را نمي پذيرد",
    "بانک اطلاعاتي اتصال باز نشد: شايد وجود ندارد، يا اين ورود به آن دسترسي ندارد",
    "سرور در زمان مقرر پاسخ نداد",
    "راه انداز ODBC اتصال را نپذيرفت",
};
// %1 what the driver said, as it said it.
inline constexpr const char kDriverSaid[] = "پيام راه انداز: %1";

}  // namespace iot::texts
