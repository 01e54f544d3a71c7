-- The days a health read looks at: today and the six before it, from midnight by the server's
-- clock, as the triggers date the punches.
DECLARE @Today datetime
DECLARE @Since datetime
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @Since = DATEADD(dd, -6, @Today)
