-- Each punch with its pair's minutes and short time, and its card, reader and date converted as
-- the read converts them; a punch whose pair does not fit has neither card nor reader.
(SELECT CASE WHEN Fitting.Pair IS NOT NULL THEN CONVERT($(CardType), Stored.Clock_BarCode) END
            AS Card,
        CASE WHEN Fitting.Pair IS NOT NULL THEN CONVERT($(DeviceType), Stored.Clock_BRdrCode) END
            AS Device,
        CONVERT($(DateType), Stored.Clock_BDate) COLLATE DATABASE_DEFAULT AS xDate,
        Fitting.Minutes, Fitting.xTime
 FROM #TransferStored AS Stored
 LEFT JOIN #TransferPair AS Fitting ON Fitting.Pair = Stored.Pair) AS Punches
