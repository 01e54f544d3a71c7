:setvar Product Quilbet
:setvar PersonTable Quilbet.dbo.Ans_Student
:setvar PersonKey Student_ID
:setvar PersonCard KartNumber
:setvar AttendanceTable Quilbet.dbo.Ans_IO
:setvar PersonRef Student_Ref
