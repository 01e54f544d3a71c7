:setvar PunchOrder "nDateTime, nReaderIdn"
:setvar PunchTime nDateTime
:setvar KnownDate "ISNULL(Minutes.xDate, CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(Punched.PunchedAt)))"
:setvar KnownTime "ISNULL(Minutes.xTime, CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(Punched.PunchedAt)))"
:setvar KnownTimes PunchMinutes.sql
