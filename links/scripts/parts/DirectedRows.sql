    -- The step's rows, entry and exit alternating by the lead of their day as it stands now, so
    -- that a row a link wrote since the plan is counted too: the new times in the order of their
    -- first punches, numbered 1, 2, ...: the first |lead| of them even the count out, then they
    -- alternate.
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
          LEFT JOIN #TransferHeld AS Held ON Held.Seq = r.Seq
          WHERE r.Step = @Step) AS Numbered
    ORDER BY Seq
