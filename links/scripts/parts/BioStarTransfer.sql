-- The card is read as an int and the short time held in twelve characters, as the transfer
-- always held them.
:setvar CardType int
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(12)
:setvar PersonOfCard PersonOfNumber.sql
:setvar TimesOf MinuteTimes.sql
:setvar PunchSource TB_EVENT_LOG
:r BioStarTexts.sql
