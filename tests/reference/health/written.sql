-- The rows that links or transfers wrote today into a product's attendance table (its columns do
-- not tell the two apart), bounded by the time each was written, and the latest date and time
-- among them. Reads only.
-- The days a health read looks at: today and the six before it, from midnight by the server's
-- clock, as the triggers date the punches.
DECLARE @Today datetime
DECLARE @Since datetime
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @Since = DATEADD(dd, -6, @Today)
SELECT COUNT(*) AS Written,
    MAX(CONVERT(nvarchar(10), Io.xDate) + N' ' + CONVERT(nvarchar(5), Io.xTime)) AS LastWritten
FROM (
-- The SMS product's attendance rows.
SELECT Io.[Type] AS Direction, Io.xDate, Io.xTime, Io.Member_Ref AS Person, Io.TransferDate,
    Io.User_Ref
FROM [Meldane].[dbo].[tbl_IO] AS Io
) AS Io
WHERE Io.User_Ref = 100100 AND Io.TransferDate >= @Today