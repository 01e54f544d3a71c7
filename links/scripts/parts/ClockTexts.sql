:setvar MinutesText "LTRIM(RTRIM(CONVERT(nvarchar(50), Clock_BTime)))"
:setvar ReaderText "LTRIM(RTRIM(Clock_BRdrCode))"
:setvar PunchOrder "xDate, Minutes, Device"
:setvar PunchTime "xDate, Minutes"
:setvar KnownDate xDate
:setvar KnownTime xTime
