1=1
SET NOCOUNT ON

-- The floor of the Toosun transfer on this server: the same rows, into an empty attendance
-- table, by one INSERT ... SELECT that calls the product's functions once per event, as a
-- punch-by-punch transfer would. With no rows before, the k-th new time of a person's day is an
-- entry when k is odd and an exit when it is even. Answers with the rows it wrote.
INSERT INTO Meldane.dbo.tbl_IO
    (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
SELECT DevID, UserId, Person, xDate, xTime, 2 - Nth % 2, GetDate(), 0, 100100
FROM (SELECT [DateTime], UserId, DevID, Person, xDate, xTime,
             ROW_NUMBER() OVER (PARTITION BY Person, xDate ORDER BY [DateTime], DevID) AS Nth
      FROM (SELECT [DateTime], UserId, DevID, Person, xDate, xTime,
                   ROW_NUMBER() OVER (PARTITION BY Person, xDate, xTime
                                      ORDER BY [DateTime], DevID) AS First
            FROM (SELECT e.[DateTime], e.UserId, e.DevID, m.Person,
                         CONVERT(varchar(10), Meldane.dbo.Str_MiladiToShamsiStr(e.[DateTime]))
                             AS xDate,
                         CONVERT(char(5), Meldane.dbo.str_GetShortTime(e.[DateTime])) AS xTime
                  FROM TblLogs AS e
                  JOIN (SELECT MemberCode, MIN(Member_ID) AS Person
                        FROM Meldane.dbo.SMS_Member
                        WHERE Disable IS NULL OR Disable = 0
                        GROUP BY MemberCode) AS m
                    ON m.MemberCode = CONVERT(nvarchar(50), e.UserId)) AS Events
           ) AS Numbered
      WHERE First = 1) AS Punches
ORDER BY [DateTime], DevID
SELECT @@ROWCOUNT AS Rows
