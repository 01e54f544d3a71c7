        @DateTime datetime, @UserIdText nvarchar(50), @DevIDText nvarchar(50)
:r ToosunTexts.sql
:setvar StoredAssign "@DateTime = [DateTime], @UserIdText = $(UserIdText), @DevIDText = $(DevIDText)"
