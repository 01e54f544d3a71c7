:setvar UserIdText "LTRIM(RTRIM(CONVERT(nvarchar(50), UserId)))"
:setvar DevIDText "LTRIM(RTRIM(CONVERT(nvarchar(50), DevID)))"
