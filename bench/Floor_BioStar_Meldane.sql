1=1
SET NOCOUNT ON

-- The floor of a transfer on this server: the same rows, into an empty attendance table, by one
-- INSERT ... SELECT that calls the product's functions once per event, as the row-by-row
-- transfer did. With no rows before, the k-th new time of a person's day is an entry when k is
-- odd and an exit when it is even. Answers with the rows it wrote.
INSERT INTO Meldane.dbo.tbl_IO
    (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
SELECT nReaderIdn, nUserId, Person, xDate, xTime, 2 - Nth % 2, GetDate(), 0, 100100
FROM (SELECT nDateTime, nUserId, nReaderIdn, Person, xDate, xTime,
             ROW_NUMBER() OVER (PARTITION BY Person, xDate ORDER BY nDateTime, nReaderIdn) AS Nth
      FROM (SELECT nDateTime, nUserId, nReaderIdn, Person, xDate, xTime,
                   ROW_NUMBER() OVER (PARTITION BY Person, xDate, xTime
                                      ORDER BY nDateTime, nReaderIdn) AS First
            FROM (SELECT e.nDateTime, e.nUserId, e.nReaderIdn, m.Person,
                         CONVERT(varchar(10), Meldane.dbo.Str_MiladiToShamsiStr(
                             DATEADD(ss, e.nDateTime, '19700101'))) AS xDate,
                         CONVERT(char(12), Meldane.dbo.str_GetShortTime(
                             DATEADD(ss, e.nDateTime, '19700101'))) AS xTime
                  FROM TB_EVENT_LOG AS e
                  JOIN (SELECT Code, MIN(Member_ID) AS Person
                        FROM (SELECT Member_ID,
                                     CASE WHEN MemberCode COLLATE Latin1_General_BIN2
                                                   NOT LIKE N'%[^0-9]%'
                                               AND LEN(MemberCode) BETWEEN 1 AND 9
                                          THEN CONVERT(int, MemberCode) END AS Code
                              FROM Meldane.dbo.SMS_Member
                              WHERE Disable IS NULL OR Disable = 0) AS Coded
                        WHERE Code IS NOT NULL
                        GROUP BY Code) AS m ON m.Code = e.nUserId) AS Events
           ) AS Numbered
      WHERE First = 1) AS Punches
ORDER BY nDateTime, nReaderIdn
SELECT @@ROWCOUNT AS Rows
