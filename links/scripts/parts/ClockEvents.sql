:r ClockTexts.sql
:setvar MinutesOf MinutesText
:setvar ReaderOf ReaderText
-- The clock stores the Persian date and the minutes of the day; the short time is built here,
-- as the link builds it.
SELECT ROW_NUMBER() OVER (ORDER BY xDate, Minutes, Device) AS Seq,
       DENSE_RANK() OVER (ORDER BY xDate, Minutes) AS PunchRank, CONVERT(int, NULL) AS Step,
       Card, Device, CONVERT(datetime, NULL) AS Moment, xDate,
       CONVERT($(TimeType), RIGHT('0' + CONVERT(varchar(2), Minutes / 60), 2) + ':'
                            + RIGHT('0' + CONVERT(varchar(2), Minutes % 60), 2))
           COLLATE DATABASE_DEFAULT AS xTime,
       CONVERT(int, NULL) AS Person
INTO #TransferEvent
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
                  FROM tbl_ClockRecord) AS Stored) AS Checked) AS Punches
