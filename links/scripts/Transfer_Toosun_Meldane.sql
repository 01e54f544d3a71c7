1=1
:r SmsProduct.sql
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar Punches Toosun
:setvar CardType bigint
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf MinuteTimes.sql
:setvar RowsOf DirectedRows.sql
:setvar TypeColumn ", [Type]"
:r Transfer.sql
