:r ElmoSanatTexts.sql
:setvar DeviceOf DeviceText
:setvar StagedTimeOf StagedTime
-- The staging rows carry the Persian date and the short time of each punch.
SELECT ROW_NUMBER() OVER (ORDER BY xDate, xTime, Id) AS Seq,
       DENSE_RANK() OVER (ORDER BY xDate, xTime) AS PunchRank, CONVERT(int, NULL) AS Step,
       Card, Device, CONVERT(datetime, NULL) AS Moment, xDate, xTime, CONVERT(int, NULL) AS Person
INTO #TransferEvent
FROM (SELECT Id,
             CASE WHEN Fits = 1 THEN CONVERT($(CardType), CardText) END AS Card,
             CASE WHEN Fits = 1 THEN CONVERT($(DeviceType), DeviceText) END AS Device,
             CONVERT($(DateType), StagedDate) COLLATE DATABASE_DEFAULT AS xDate,
             CONVERT($(TimeType), StagedTime) COLLATE DATABASE_DEFAULT AS xTime
      FROM (SELECT Id, DeviceText, CardText, StagedDate, StagedTime,
                   CASE WHEN
:r ElmoSanatFits.sql
                   THEN 1 ELSE 0 END AS Fits
            FROM (SELECT Id, $(DeviceText) AS DeviceText, $(CardText) AS CardText,
                         [Date] AS StagedDate, [Time] AS StagedTime
                  FROM ClockRecord) AS Stored) AS Checked) AS Punches
