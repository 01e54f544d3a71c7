-- Each punch with its pair's reader and short time and its card's answer, and its date converted
-- as the read converts it; a punch whose pair or card does not fit has neither card nor reader.
(SELECT Stored.Id,
        CASE WHEN Fitting.Device IS NOT NULL THEN Checked.Card END AS Card,
        CASE WHEN Checked.Card IS NOT NULL THEN Fitting.Device END AS Device,
        CONVERT($(DateType), Stored.[Date]) COLLATE DATABASE_DEFAULT AS xDate,
        Fitting.xTime
 FROM #TransferStored AS Stored
 JOIN #TransferPair AS Fitting ON Fitting.Pair = Stored.Pair
 JOIN #TransferStoredCard AS Checked ON Checked.CardNo = Stored.CardNo) AS Punches
