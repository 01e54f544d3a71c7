    -- The step's rows, entry and exit alternating by the counts of the person and date as they
    -- stand now, so that a row a link wrote since the plan is counted too: the lead of the rows
    -- there (entries - exits), then the new times in the order of their first punches, numbered
    -- 1, 2, ...: the first |lead| of them even the count out, then they alternate.
    IF OBJECT_ID(N'tempdb..#TransferLead') IS NULL
        CREATE TABLE #TransferLead (
            Person int NOT NULL, xDate $(DateType) COLLATE DATABASE_DEFAULT NOT NULL,
            Lead int NOT NULL, PRIMARY KEY (Person, xDate))
    DELETE FROM #TransferLead
    INSERT INTO #TransferLead (Person, xDate, Lead)
    SELECT Days.Person, Days.xDate, SUM(CASE io.[Type] WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END)
    FROM (SELECT DISTINCT Person, xDate FROM #TransferRow WHERE Step = @Step) AS Days
    JOIN $(AttendanceTable) AS io
      ON io.$(PersonRef) = Days.Person
         AND io.xDate = CONVERT($(DateType), CONVERT(varbinary(20), Days.xDate))
    GROUP BY Days.Person, Days.xDate
    INSERT INTO $(AttendanceTable)
        (Device, Kart, $(PersonRef), xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime,
           CASE WHEN Nth <= ABS(Lead) THEN CASE WHEN Lead > 0 THEN 2 ELSE 1 END
                WHEN (Nth - ABS(Lead)) % 2 = 1 THEN 1
                ELSE 2 END, GetDate(), 0, 100100
    FROM (SELECT r.Seq, r.Card, r.Device, r.Person, r.xDate, r.xTime,
                 ROW_NUMBER() OVER (PARTITION BY r.Person, r.xDate ORDER BY r.Seq) AS Nth,
                 ISNULL(Held.Lead, 0) AS Lead
          FROM #TransferRow AS r
          LEFT JOIN #TransferLead AS Held ON Held.Person = r.Person AND Held.xDate = r.xDate
          WHERE r.Step = @Step) AS Numbered
    ORDER BY Seq
