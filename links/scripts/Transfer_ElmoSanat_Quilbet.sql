1=1
-- The staging table holds what the device software wrote into it since it was made. As its
-- link: Disable is not tested, only a student who has left is refused.
:r SchoolProduct.sql
:setvar PersonActive "(People.OutputDate IS NULL OR People.OutputDate = 0)"
:setvar Punches ElmoSanat
:setvar CardOf CardText
:r ElmoSanatSchoolCard.sql
:setvar DeviceType int
:setvar DateType nvarchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf StoredTimes.sql
:setvar RowsOf DirectedRows.sql
:setvar TypeColumn ", [Type]"
:r Transfer.sql
