    DECLARE @DateTime datetime
    DECLARE @UserIdText nvarchar(50)
    DECLARE @DevIDText nvarchar(50)
    DECLARE Stored CURSOR LOCAL FAST_FORWARD FOR
        SELECT [DateTime], LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))) AS UserIdText,
            LTRIM(RTRIM(CONVERT(nvarchar(50), DevID))) AS DevIDText
        FROM inserted ORDER BY [DateTime]
:setvar StoredInto "@DateTime, @UserIdText, @DevIDText"
