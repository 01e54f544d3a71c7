:setvar Product Meldane
:setvar PersonTable Meldane.dbo.SMS_Member
:setvar PersonKey Member_ID
:setvar PersonCard MemberCode
:setvar AttendanceTable Meldane.dbo.tbl_IO
:setvar PersonRef Member_Ref
