:setvar CardType bigint
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf MinuteTimes.sql
:setvar PunchSource TblLogs
:r ToosunTexts.sql
