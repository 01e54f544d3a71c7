:setvar CardType nvarchar(50)
:setvar CardCollation "COLLATE Latin1_General_BIN2"
:setvar DeviceType nvarchar(50)
:setvar DateType nvarchar(10)
:setvar TimeType varchar(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf StoredTimes.sql
:setvar PunchSource tbl_ClockRecord
:setvar MomentColumns ""
:r ClockTexts.sql
