:setvar UserIdText "LTRIM(RTRIM(CONVERT(nvarchar(50), UserId)))"
:setvar DevIDText "LTRIM(RTRIM(CONVERT(nvarchar(50), DevID)))"
:setvar PunchOrder "[DateTime], Device"
:setvar PunchTime [DateTime]
:setvar KnownDate "CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(PunchedAt))"
:setvar KnownTime "CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(PunchedAt))"
