#pragma once

// Seeded random punch logs as the four device kinds store them, odd values among them, and the
// rows a product already held: shared by the suites that compare what two rules write on the
// same log.

#include <string>
#include <vector>

namespace iot::test {

// More persons than the shared tables hold, so that one insert carries several of them.
inline constexpr char kMorePersons[] = R"(
INSERT INTO Meldane.dbo.SMS_Member (Member_ID, MemberCode, Disable)
SELECT 6, N'2001', NULL UNION ALL SELECT 7, N'2002', NULL UNION ALL SELECT 8, N'2003', 0
INSERT INTO Quilbet.dbo.Ans_Student (Student_ID, KartNumber, Disable, OutputDate)
SELECT 6, N'2001', NULL, NULL UNION ALL SELECT 7, N'2002', NULL, 0
UNION ALL SELECT 8, N'2003', 1, 0
)";

// A punch as the generator draws it; each device writes it in its own columns and forms.
struct TEvent {
    int card;    // index into the device's cards
    int day;     // of March 2024
    int second;  // of the day
    int odd;     // 0, or which odd value of the device stands in for a good one
};

struct TDevice {
    const char* table;
    const char* columns;
    std::string (*row)(const TEvent&);
};

extern const TDevice kSuprema;
extern const TDevice kToosun;
extern const TDevice kClock;
extern const TDevice kElmoSanat;

// One INSERT of the punches into the device's table, as its software writes them.
std::string InsertOf(const TDevice& device, const std::vector<TEvent>& punches);

struct TTarget {
    const char* table;
    const char* person;
    bool hasType;
};
inline constexpr TTarget kSmsIo{"Meldane.dbo.tbl_IO", "Member_Ref", true};
inline constexpr TTarget kSchoolIo{"Quilbet.dbo.Ans_IO", "Student_Ref", true};
inline constexpr TTarget kBuffet{"Quilbet.dbo.Ans_BoofeIO", "Student_Ref", false};

// Rows the product held before: entries, exits and a type 3 that counts as neither, some of
// them later in the day than the punches.
std::string HeldRows(const TTarget& target);

// Inserts of one punch or of several, some out of time order, near 08:00 on two days, with
// seconds 0, 1 and 59, so that gaps fall just below, on and just above a whole minute. Some
// inserts hold both days, the second one's punches earlier in its day than the first one's.
std::vector<std::vector<TEvent>> RandomLog(unsigned seed);

}  // namespace iot::test
