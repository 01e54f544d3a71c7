    DECLARE @DateTime datetime
    DECLARE @UserIdText nvarchar(50)
    DECLARE @DevIDText nvarchar(50)
:setvar UserIdText "LTRIM(RTRIM(CONVERT(nvarchar(50), UserId)))"
:setvar DevIDText "LTRIM(RTRIM(CONVERT(nvarchar(50), DevID)))"
:setvar StoredAssign "@DateTime = [DateTime], @UserIdText = $(UserIdText), @DevIDText = $(DevIDText)"
:setvar StoredColumns "[DateTime], $(UserIdText), $(DevIDText)"
:setvar StoredOrder [DateTime]
:setvar StoredInto "@DateTime, @UserIdText, @DevIDText"
