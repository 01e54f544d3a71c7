:setvar CardType bigint
:setvar CardCollation ""
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf MinuteTimes.sql
:setvar PunchSource TblLogs
:setvar EventsOf ToosunRead.sql
-- A day counts from 1900, as a datetime does: no datetime overflows it.
:setvar MomentColumns ", PunchedAt AS Moment, DATEDIFF(dd, 0, PunchedAt) AS Day, DATEPART(hh, PunchedAt) * 60 + DATEPART(mi, PunchedAt) AS DayMinute"
:setvar FirstPunchedAt FirstMoment
:r ToosunTexts.sql
