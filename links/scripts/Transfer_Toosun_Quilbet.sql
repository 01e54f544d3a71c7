1=1
-- As its link: Disable is not tested, only a student who has left is refused.
:r SchoolProduct.sql
:setvar PersonActive "(People.OutputDate IS NULL OR People.OutputDate = 0)"
:setvar Punches Toosun
:setvar RowsOf DirectedRows.sql
:setvar HeldType io.[Type]
:r Transfer.sql
