:setvar PersonTable SMS_Member
:setvar PersonKey Member_ID
:setvar PersonCard MemberCode
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar AttendanceTable tbl_IO
:setvar PersonRef Member_Ref
