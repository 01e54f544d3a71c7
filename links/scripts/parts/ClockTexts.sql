:setvar MinutesText "LTRIM(RTRIM(CONVERT(nvarchar(50), Clock_BTime)))"
:setvar ReaderText "LTRIM(RTRIM(Clock_BRdrCode))"
