-- Entry and exit alternate by the counts of the person and date: the new times in the order of
-- their first punches, numbered 1, 2, ... after the lead of the rows there (entries - exits):
-- the first |lead| of them even the count out, then they alternate.
INSERT INTO #TransferRow (Seq, Step, Card, Device, Person, xDate, xTime, [Type])
SELECT Seq, Step, Card, Device, Person, xDate, xTime,
       CASE WHEN Nth <= ABS(Lead) THEN CASE WHEN Lead > 0 THEN 2 ELSE 1 END
            WHEN (Nth - ABS(Lead)) % 2 = 1 THEN 1
            ELSE 2 END
FROM (SELECT p.Seq, p.Step, e.Card, e.Device, p.Person, p.xDate, p.xTime,
             ROW_NUMBER() OVER (PARTITION BY p.Person, p.xDate ORDER BY p.Seq) AS Nth,
             ISNULL(Held.Lead, 0) AS Lead
      FROM #TransferPunch AS p
      JOIN #TransferEvent AS e ON e.Seq = p.Seq
      LEFT JOIN (SELECT Days.Person, Days.xDate,
                        SUM(CASE io.[Type] WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END) AS Lead
                 FROM (SELECT DISTINCT Person, xDate FROM #TransferPunch) AS Days
                 JOIN $(AttendanceTable) AS io
                   ON io.$(PersonRef) = Days.Person
                      AND io.xDate = CONVERT($(DateType), CONVERT(varbinary(20), Days.xDate))
                 GROUP BY Days.Person, Days.xDate) AS Held
        ON Held.Person = p.Person AND Held.xDate = p.xDate) AS Numbered
