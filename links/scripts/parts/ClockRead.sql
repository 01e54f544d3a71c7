:setvar MinutesOf MinutesText
:setvar ReaderOf ReaderText
-- The clock stores the Persian date and the minutes of the day; the short time is built here.
(SELECT Card, Device, CONVERT(datetime, NULL) AS PunchedAt, xDate, Minutes,
        CONVERT($(TimeType), RIGHT('0' + CONVERT(varchar(2), Minutes / 60), 2) + ':'
                             + RIGHT('0' + CONVERT(varchar(2), Minutes % 60), 2))
            COLLATE DATABASE_DEFAULT AS xTime
 FROM (SELECT CASE WHEN Fits = 1 THEN CONVERT($(CardType), Clock_BarCode) END AS Card,
              CASE WHEN Fits = 1 THEN CONVERT($(DeviceType), Clock_BRdrCode) END AS Device,
              CASE WHEN Fits = 1 THEN CONVERT(int, MinutesText) END AS Minutes,
              CONVERT($(DateType), Clock_BDate) COLLATE DATABASE_DEFAULT AS xDate
       FROM (SELECT Clock_BarCode, Clock_BRdrCode, Clock_BDate, MinutesText,
                    CASE WHEN
:r ClockFits.sql
                    THEN 1 ELSE 0 END AS Fits
             FROM (SELECT Clock_BarCode, Clock_BRdrCode, Clock_BDate,
                          $(MinutesText) AS MinutesText, $(ReaderText) AS ReaderText
                   FROM $(PunchSource)) AS Stored) AS Checked) AS Timed) AS Punches
