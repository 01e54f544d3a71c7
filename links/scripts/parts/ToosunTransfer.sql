:setvar CardType bigint
:setvar CardCollation ""
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf MinuteTimes.sql
:setvar PunchSource TblLogs
-- A minute is an hour since 1900 and a minute of that hour: neither part overflows.
:setvar MomentColumns ", PunchedAt AS Moment, CONVERT(bigint, DATEDIFF(hh, 0, PunchedAt)) * 60 + DATEPART(mi, PunchedAt) AS Minute"
:setvar MinuteType bigint
:setvar FirstPunchedAt FirstMoment
:r ToosunTexts.sql
