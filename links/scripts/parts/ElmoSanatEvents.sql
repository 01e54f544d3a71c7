:setvar CardOf "$(CardText)"
:r $(CardPart)
-- Each punch with its pair's reader and short time, its card checked and converted as the read
-- does, and its date converted as the read converts it; a punch whose pair or card does not fit
-- has neither card nor reader.
(SELECT Stored.Id,
        CASE WHEN Fitting.Device IS NOT NULL AND $(CardFits)
             THEN CONVERT($(CardType), $(CardText)) END AS Card,
        CASE WHEN $(CardFits) THEN Fitting.Device END AS Device,
        CONVERT($(DateType), Stored.[Date]) COLLATE DATABASE_DEFAULT AS xDate,
        Fitting.xTime
 FROM #TransferStored AS Stored
 JOIN #TransferPair AS Fitting ON Fitting.Pair = Stored.Pair) AS Punches
