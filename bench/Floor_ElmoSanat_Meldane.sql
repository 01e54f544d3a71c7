1=1
SET NOCOUNT ON

-- The floor of the Elm-o-Sanat transfer on this server: the same rows, into an empty attendance
-- table, by one INSERT ... SELECT of the staged dates and times. With no rows before, the k-th
-- new time of a person's day is an entry when k is odd and an exit when it is even. Answers
-- with the rows it wrote.
INSERT INTO Meldane.dbo.tbl_IO
    (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
SELECT Device, Card, Person, xDate, xTime, 2 - Nth % 2, GetDate(), 0, 100100
FROM (SELECT Id, Device, Card, Person, xDate, xTime,
             ROW_NUMBER() OVER (PARTITION BY Person, xDate ORDER BY xTime, Id) AS Nth
      FROM (SELECT Id, Device, Card, Person, xDate, xTime,
                   ROW_NUMBER() OVER (PARTITION BY Person, xDate, xTime ORDER BY Id) AS First
            FROM (SELECT e.Id, e.Device, e.Card, m.Person, e.[Date] AS xDate, e.[Time] AS xTime
                  FROM ClockRecord AS e
                  JOIN (SELECT MemberCode, MIN(Member_ID) AS Person
                        FROM Meldane.dbo.SMS_Member
                        WHERE Disable IS NULL OR Disable = 0
                        GROUP BY MemberCode) AS m
                    ON m.MemberCode = e.Card) AS Events
           ) AS Numbered
      WHERE First = 1) AS Punches
ORDER BY xDate, xTime, Id
SELECT @@ROWCOUNT AS Rows
