:setvar PunchOrder "nDateTime, nReaderIdn"
:setvar PunchTime nDateTime
:setvar KnownDate "CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(PunchedAt))"
:setvar KnownTime "CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(PunchedAt))"
