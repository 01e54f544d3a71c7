1=1
-- As its link: Disable is not tested, only a student who has left is refused.
:r SchoolProduct.sql
:setvar PersonActive "(People.OutputDate IS NULL OR People.OutputDate = 0)"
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
