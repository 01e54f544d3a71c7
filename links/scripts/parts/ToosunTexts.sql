:setvar UserIdText "LTRIM(RTRIM(CONVERT(nvarchar(50), UserId)))"
:setvar DevIDText "LTRIM(RTRIM(CONVERT(nvarchar(50), DevID)))"
:setvar PunchOrder "[DateTime], Device"
:setvar PunchTime [DateTime]
:setvar KnownDate "ISNULL(Minutes.xDate, CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(Punched.PunchedAt)))"
:setvar KnownTime "ISNULL(Minutes.xTime, CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(Punched.PunchedAt)))"
:setvar KnownTimes PunchMinutes.sql
