1=1
-- The staging table holds what the device software wrote into it since it was made. As its
-- link: Disable is not tested, only a student who has left is refused.
:r SchoolProduct.sql
:setvar PersonActive "(People.OutputDate IS NULL OR People.OutputDate = 0)"
:setvar Punches ElmoSanat
:setvar CardPart ElmoSanatSchoolCard.sql
:setvar RowsOf DirectedRows.sql
:setvar HeldType io.[Type]
:r Transfer.sql
