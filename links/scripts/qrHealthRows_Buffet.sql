-- The school buffet's rows, which know no entry or exit.
SELECT CAST(NULL AS int) AS Direction, Io.xDate, Io.xTime, Io.Student_Ref AS Person,
    Io.TransferDate, Io.User_Ref
FROM 8=8.[dbo].[Ans_BoofeIO] AS Io
