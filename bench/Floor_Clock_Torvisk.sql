1=1
SET NOCOUNT ON

-- The floor of the Clock 6000 transfer on this server: the same rows, into an empty attendance
-- table of the SMS database it runs in, by one INSERT ... SELECT that builds each event's short
-- time from its minutes. With no rows before, the k-th new time of a person's day is an entry
-- when k is odd and an exit when it is even. Answers with the rows it wrote.
INSERT INTO tbl_IO (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
SELECT Clock_BRdrCode, Clock_BarCode, Person, xDate, xTime, 2 - Nth % 2, GetDate(), 0, 100100
FROM (SELECT Clock_BTime, Clock_BarCode, Clock_BRdrCode, Person, xDate, xTime,
             ROW_NUMBER() OVER (PARTITION BY Person, xDate ORDER BY Clock_BTime, Clock_BRdrCode)
                 AS Nth
      FROM (SELECT Clock_BTime, Clock_BarCode, Clock_BRdrCode, Person, xDate, xTime,
                   ROW_NUMBER() OVER (PARTITION BY Person, xDate, xTime
                                      ORDER BY Clock_BTime, Clock_BRdrCode) AS First
            FROM (SELECT e.Clock_BTime, e.Clock_BarCode, e.Clock_BRdrCode, m.Person,
                         e.Clock_BDate AS xDate,
                         RIGHT('0' + CONVERT(varchar(2), e.Clock_BTime / 60), 2) + ':'
                             + RIGHT('0' + CONVERT(varchar(2), e.Clock_BTime % 60), 2) AS xTime
                  FROM tbl_ClockRecord AS e
                  JOIN (SELECT MemberCode, MIN(Member_ID) AS Person
                        FROM SMS_Member
                        WHERE Disable IS NULL OR Disable = 0
                        GROUP BY MemberCode) AS m
                    ON m.MemberCode = e.Clock_BarCode) AS Events
           ) AS Numbered
      WHERE First = 1) AS Punches
ORDER BY xDate, Clock_BTime, Clock_BRdrCode
SELECT @@ROWCOUNT AS Rows
