-- The school product's attendance rows.
SELECT Io.[Type] AS Direction, Io.xDate, Io.xTime, Io.Student_Ref AS Person, Io.TransferDate,
    Io.User_Ref
FROM 8=8.[dbo].[Ans_IO] AS Io
