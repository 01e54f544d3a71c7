#include "LinkNeeds.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace iot {
namespace {

// Where a table or function lives: the device database chosen on the window, or a product's.
constexpr char kDevice[] = "";
constexpr char kSms[] = "Meldane";
constexpr char kSchool[] = "Quilbet";

// A table with the columns a script reads or writes, blank-separated. A table that the script
// creates when it is missing is not needed itself, but one that is there must have the columns.
struct TTableUse {
    const char* database;
    const char* table;
    const char* columns;
    bool createdWhenMissing = false;
};

constexpr TTableUse kEventLog{kDevice, "TB_EVENT_LOG", "nDateTime nUserId nReaderIdn"};
constexpr TTableUse kToosunLogs{kDevice, "TblLogs", "DateTime UserId DevID"};
constexpr TTableUse kClockRecords{kDevice, "tbl_ClockRecord",
                                  "Clock_BarCode Clock_BRdrCode Clock_BDate Clock_BTime"};
constexpr TTableUse kStaging{kDevice, "ClockRecord", "Id Device Card Date Time", true};
// A transfer copies what the staging table holds: it must be there.
constexpr TTableUse kStagedPunches{kDevice, "ClockRecord", "Id Device Card Date Time"};

constexpr char kIoColumns[] =
    "Device Kart Member_Ref xDate xTime Type TransferDate xDelete User_Ref";
constexpr TTableUse kMembers{kSms, "SMS_Member", "Member_ID MemberCode Disable"};
constexpr TTableUse kSmsIo{kSms, "tbl_IO", kIoColumns};
// The Clock 6000 link runs in the SMS product's own database and names its tables alone.
constexpr TTableUse kLocalMembers{kDevice, "SMS_Member", "Member_ID MemberCode Disable"};
constexpr TTableUse kLocalIo{kDevice, "tbl_IO", kIoColumns};

constexpr TTableUse kStudents{kSchool, "Ans_Student", "Student_ID KartNumber Disable OutputDate"};
constexpr TTableUse kEnrolled{kSchool, "Ans_Student", "Student_ID KartNumber OutputDate"};
constexpr TTableUse kActiveStudents{kSchool, "Ans_Student", "Student_ID KartNumber Disable"};
constexpr TTableUse kSchoolIo{kSchool, "Ans_IO",
                              "Device Kart Student_Ref xDate xTime Type TransferDate xDelete "
                              "User_Ref"};
constexpr TTableUse kBuffetIo{kSchool, "Ans_BoofeIO",
                              "Device Kart Student_Ref xDate xTime TransferDate xDelete User_Ref"};

constexpr const char* kFunctions[] = {"str_GetShortTime", "Str_MiladiToShamsiStr"};

// The attendance table a link reads for each punch, with the column that names the person.
struct TAttendanceUse {
    const TTableUse* table;
    const char* personColumn;
};

constexpr TAttendanceUse kSmsPunches{&kSmsIo, "Member_Ref"};
constexpr TAttendanceUse kLocalPunches{&kLocalIo, "Member_Ref"};
constexpr TAttendanceUse kSchoolPunches{&kSchoolIo, "Student_Ref"};
// The buffet link writes a row for every punch and reads none; a transfer reads its table once.
constexpr TAttendanceUse kNoPunchRead{nullptr, nullptr};

// Each link and transfer: the tables it uses, the product database whose two functions it calls
// (none for the Clock 6000 link, which builds its short time itself, nor for Elm-o-Sanat, whose
// staging rows carry their date and time), and the attendance table each punch reads.
struct TScriptUse {
    TScriptId script;
    std::array<const TTableUse*, 4> tables;
    const char* functionsOf;
    TAttendanceUse punches;
};

const TScriptUse kUses[] = {
    {TScriptId::qrBioStarToMeldane, {&kEventLog, &kMembers, &kSmsIo}, kSms, kSmsPunches},
    {TScriptId::qrToosunToMeldane, {&kToosunLogs, &kMembers, &kSmsIo}, kSms, kSmsPunches},
    {TScriptId::qrClockToTorvisk,
     {&kClockRecords, &kLocalMembers, &kLocalIo},
     nullptr,
     kLocalPunches},
    {TScriptId::qrElmosanatToMeldane, {&kStaging, &kMembers, &kSmsIo}, nullptr, kSmsPunches},
    {TScriptId::qrBioStarToQuilbet, {&kEventLog, &kStudents, &kSchoolIo}, kSchool, kSchoolPunches},
    {TScriptId::qrToosunToQuilbet, {&kToosunLogs, &kEnrolled, &kSchoolIo}, kSchool, kSchoolPunches},
    {TScriptId::qrElmoSanatToQuilbet, {&kStaging, &kEnrolled, &kSchoolIo}, nullptr, kSchoolPunches},
    {TScriptId::qrToosunToQuilbetBoofe,
     {&kToosunLogs, &kEnrolled, &kBuffetIo},
     kSchool,
     kNoPunchRead},
    {TScriptId::Transfer_BioStar_Meldane, {&kEventLog, &kMembers, &kSmsIo}, kSms, kNoPunchRead},
    {TScriptId::Transfer_BioStar_Quilbet,
     {&kEventLog, &kActiveStudents, &kSchoolIo},
     kSchool,
     kNoPunchRead},
    {TScriptId::Transfer_Toosun_Meldane, {&kToosunLogs, &kMembers, &kSmsIo}, kSms, kNoPunchRead},
    {TScriptId::Transfer_Clock_Torvisk,
     {&kClockRecords, &kLocalMembers, &kLocalIo},
     nullptr,
     kNoPunchRead},
    {TScriptId::Transfer_ElmoSanat_Meldane,
     {&kStagedPunches, &kMembers, &kSmsIo},
     nullptr,
     kNoPunchRead},
    {TScriptId::Transfer_Toosun_Quilbet,
     {&kToosunLogs, &kEnrolled, &kSchoolIo},
     kSchool,
     kNoPunchRead},
    {TScriptId::Transfer_ElmoSanat_Quilbet,
     {&kStagedPunches, &kEnrolled, &kSchoolIo},
     nullptr,
     kNoPunchRead},
    {TScriptId::Transfer_Toosun_QuilbetBoofe,
     {&kToosunLogs, &kEnrolled, &kBuffetIo},
     kSchool,
     kNoPunchRead},
};

const TScriptUse* UseOf(TScriptId id) {
    const auto* use = std::find_if(std::begin(kUses), std::end(kUses),
                                   [id](const TScriptUse& u) { return u.script == id; });
    return use == std::end(kUses) ? nullptr : use;
}

std::string InDatabase(const char* database, std::string_view deviceDatabase) {
    return *database ? std::string(database) : std::string(deviceDatabase);
}

class TNeedList {
public:
    explicit TNeedList(std::string_view deviceDatabase) : FDevice(deviceDatabase) {}

    void AddDatabase(const char* database) {
        const std::string name = Resolved(database);
        const bool listed = std::any_of(FDatabases.begin(), FDatabases.end(),
                                        [&](const TNeed& need) { return need.database == name; });
        if (!listed) FDatabases.push_back({TNeedKind::kDatabase, name, {}, {}});
    }

    void AddTable(const TTableUse& use) {
        const std::string database = Resolved(use.database);
        if (!use.createdWhenMissing)
            FObjects.push_back({TNeedKind::kTable, database, use.table, {}});
        std::istringstream columns(use.columns);
        for (std::string column; columns >> column;)
            FObjects.push_back({TNeedKind::kColumn, database, use.table, column});
    }

    void AddFunction(const char* database, const char* function) {
        FObjects.push_back({TNeedKind::kFunction, database, function, {}});
    }

    std::vector<TNeed> Needs() && {
        FDatabases.insert(FDatabases.end(), FObjects.begin(), FObjects.end());
        return std::move(FDatabases);
    }

private:
    std::string Resolved(const char* database) const { return InDatabase(database, FDevice); }

    std::string FDevice;
    std::vector<TNeed> FDatabases;
    std::vector<TNeed> FObjects;
};

}  // namespace

std::vector<TNeed> NeedsOf(TScriptId id, std::string_view deviceDatabase) {
    const TScriptUse* use = UseOf(id);
    if (!use) return {};
    TNeedList list(deviceDatabase);
    list.AddDatabase(kDevice);
    for (const TTableUse* table : use->tables) {
        if (!table) continue;
        list.AddDatabase(table->database);
        list.AddTable(*table);
    }
    if (use->functionsOf) {
        list.AddDatabase(use->functionsOf);
        for (const char* function : kFunctions) list.AddFunction(use->functionsOf, function);
    }
    return std::move(list).Needs();
}

std::string FullName(const TNeed& need) {
    if (need.kind == TNeedKind::kDatabase) return need.database;
    const std::string object = need.database + ".dbo." + need.object;
    return need.kind == TNeedKind::kColumn ? object + "." + need.column : object;
}

std::optional<TAttendanceTable> AttendanceTableOf(TScriptId id, std::string_view deviceDatabase) {
    const TScriptUse* use = UseOf(id);
    if (!use || !use->punches.table) return std::nullopt;
    const TTableUse& table = *use->punches.table;
    return TAttendanceTable{InDatabase(table.database, deviceDatabase), table.table,
                            use->punches.personColumn};
}

std::string FullName(const TAttendanceTable& table) {
    return table.database + ".dbo." + table.table;
}

}  // namespace iot
