    DECLARE @DateTime datetime
    DECLARE @UserIdText nvarchar(50)
    DECLARE @DevIDText nvarchar(50)
:r ToosunTexts.sql
:setvar StoredAssign "@DateTime = [DateTime], @UserIdText = $(UserIdText), @DevIDText = $(DevIDText)"
