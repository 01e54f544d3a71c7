-- The card is read as an int and the short time held in twelve characters, as the transfer
-- always held them.
:setvar CardType int
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(12)
:setvar PersonOfCard PersonOfNumber.sql
:setvar TimesOf MinuteTimes.sql
:setvar PunchSource TB_EVENT_LOG
:setvar EventsOf BioStarRead.sql
-- A day counts 86400 seconds from 1970 like the punch times, rounded down before 1970 too, and
-- its minutes from its midnight.
:setvar MomentColumns ", nDateTime AS Moment, nDateTime / 86400 - CASE WHEN nDateTime % 86400 < 0 THEN 1 ELSE 0 END AS Day, (nDateTime % 86400 + 86400) % 86400 / 60 AS DayMinute"
:setvar FirstPunchedAt "DATEADD(ss, FirstMoment, '19700101')"
:r BioStarTexts.sql
