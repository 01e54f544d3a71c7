-- The buffet's rows have no direction.
INSERT INTO #TransferRow (Seq, Step, Card, Device, Person, xDate, xTime)
SELECT p.Seq, p.Step, e.Card, e.Device, p.Person, p.xDate, p.xTime
FROM #TransferPunch AS p
JOIN #TransferEvent AS e ON e.Seq = p.Seq
