-- Each punch at its own moment, with its pair's card and device.
(SELECT Stored.[DateTime], Stored.[DateTime] AS PunchedAt, Fitting.Card, Fitting.Device,
        CONVERT($(DateType), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT($(TimeType), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM #TransferStored AS Stored
 JOIN #TransferPair AS Fitting ON Fitting.Pair = Stored.Pair) AS Punches
