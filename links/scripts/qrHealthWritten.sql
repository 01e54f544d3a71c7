-- The rows that links or transfers wrote today into a product's attendance table (its columns do
-- not tell the two apart), bounded by the time each was written, and the latest date and time
-- among them. Reads only.
0=0
SELECT COUNT(*) AS Written,
    MAX(CONVERT(nvarchar(10), Io.xDate) + N' ' + CONVERT(nvarchar(5), Io.xTime)) AS LastWritten
FROM (
6=6
) AS Io
WHERE Io.User_Ref = 100100 AND Io.TransferDate >= @Today
