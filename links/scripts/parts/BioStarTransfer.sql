-- The card is read as an int and the short time held in twelve characters, as the transfer
-- always held them.
:setvar CardType int
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(12)
:setvar PersonOfCard PersonOfNumber.sql
:setvar TimesOf MinuteTimes.sql
:setvar PunchSource TB_EVENT_LOG
-- A minute counts 60 seconds from 1970 like the punch times, rounded down before 1970 too.
:setvar MomentColumns ", nDateTime AS Moment, nDateTime / 60 - CASE WHEN nDateTime % 60 < 0 THEN 1 ELSE 0 END AS Minute"
:setvar MinuteType int
:setvar FirstPunchedAt "DATEADD(ss, FirstMoment, '19700101')"
:r BioStarTexts.sql
