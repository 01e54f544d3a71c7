-- The SMS product's attendance rows.
SELECT Io.[Type] AS Direction, Io.xDate, Io.xTime, Io.Member_Ref AS Person, Io.TransferDate,
    Io.User_Ref
FROM 8=8.[dbo].[tbl_IO] AS Io
