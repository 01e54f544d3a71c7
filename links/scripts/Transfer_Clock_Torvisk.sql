1=1
-- As its link, this transfer runs in the SMS product's own database: its tables are the current
-- ones.
:setvar PersonTable SMS_Member
:setvar PersonKey Member_ID
:setvar PersonCard MemberCode
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar AttendanceTable tbl_IO
:setvar PersonRef Member_Ref
:setvar Punches Clock
:setvar RowsOf DirectedRows.sql
:setvar TypeColumn ", [Type]"
:r Transfer.sql
