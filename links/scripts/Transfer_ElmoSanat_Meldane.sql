1=1
-- The staging table holds what the device software wrote into it since it was made.
:r SmsProduct.sql
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar Punches ElmoSanat
:setvar CardOf CardText
:r ElmoSanatSmsCard.sql
:setvar DeviceType int
:setvar DateType nvarchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf StoredTimes.sql
:setvar RowsOf DirectedRows.sql
:setvar TypeColumn ", [Type]"
:r Transfer.sql
