:setvar DeviceType int
:setvar DateType nvarchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf StoredTimes.sql
:setvar PunchSource ClockRecord
:setvar EventsOf ElmoSanatRead.sql
:setvar MomentColumns ""
:r ElmoSanatTexts.sql
