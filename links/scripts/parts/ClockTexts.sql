:setvar MinutesText "LTRIM(RTRIM(CONVERT(nvarchar(50), Clock_BTime)))"
:setvar ReaderText "LTRIM(RTRIM(Clock_BRdrCode))"
:setvar PunchOrder "xDate, Minutes, Device"
:setvar PunchTime "xDate, Minutes"
:setvar KnownDate Punched.xDate
:setvar KnownTime Punched.xTime
:setvar KnownTimes StoredTimes.sql
