:r ToosunTexts.sql
:setvar UserIdOf UserIdText
:setvar DevIDOf DevIDText
SELECT ROW_NUMBER() OVER (ORDER BY [DateTime], Device) AS Seq,
       DENSE_RANK() OVER (ORDER BY [DateTime]) AS PunchRank, CONVERT(int, NULL) AS Step,
       Card, Device, [DateTime] AS Moment,
       CONVERT($(DateType), NULL) COLLATE DATABASE_DEFAULT AS xDate,
       CONVERT($(TimeType), NULL) COLLATE DATABASE_DEFAULT AS xTime, CONVERT(int, NULL) AS Person
INTO #TransferEvent
FROM (SELECT [DateTime],
             CASE WHEN Fits = 1 THEN CONVERT($(CardType), UserIdText) END AS Card,
             CASE WHEN Fits = 1 THEN CONVERT($(DeviceType), DevIDText) END AS Device
      FROM (SELECT [DateTime], UserIdText, DevIDText,
                   CASE WHEN
:r ToosunFits.sql
                   THEN 1 ELSE 0 END AS Fits
            FROM (SELECT [DateTime], $(UserIdText) AS UserIdText, $(DevIDText) AS DevIDText
                  FROM TblLogs) AS Stored) AS Checked) AS Punches
