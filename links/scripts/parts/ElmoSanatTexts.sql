:setvar DeviceText "LTRIM(RTRIM(Device))"
:setvar PunchOrder "xDate, xTime, Id"
:setvar PunchTime "xDate, xTime"
:setvar KnownDate Punched.xDate
:setvar KnownTime Punched.xTime
:setvar KnownTimes StoredTimes.sql
