1=1
-- As its link: Disable is not tested, only a student who has left is refused.
:r SchoolProduct.sql
:setvar AttendanceTable Quilbet.dbo.Ans_BoofeIO
:setvar PersonActive "(People.OutputDate IS NULL OR People.OutputDate = 0)"
:setvar Punches Toosun
:setvar RowsOf UndirectedRows.sql
:setvar HeldType NULL
:r Transfer.sql
