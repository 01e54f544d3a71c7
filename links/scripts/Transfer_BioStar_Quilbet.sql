1=1
-- OutputDate is not tested: a student who has left still has the punches of before.
:r SchoolProduct.sql
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar Punches BioStar
:setvar RowsOf DirectedRows.sql
:setvar HeldType io.[Type]
:r Transfer.sql
