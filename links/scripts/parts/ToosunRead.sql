:setvar UserIdOf UserIdText
:setvar DevIDOf DevIDText
(SELECT [DateTime], [DateTime] AS PunchedAt,
        CASE WHEN Fits = 1 THEN CONVERT($(CardType), UserIdText) END AS Card,
        CASE WHEN Fits = 1 THEN CONVERT($(DeviceType), DevIDText) END AS Device,
        CONVERT($(DateType), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT($(TimeType), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM (SELECT [DateTime], UserIdText, DevIDText,
              CASE WHEN
:r ToosunFits.sql
              THEN 1 ELSE 0 END AS Fits
       FROM (SELECT [DateTime], $(UserIdText) AS UserIdText, $(DevIDText) AS DevIDText
             FROM $(PunchSource)) AS Stored) AS Checked) AS Punches
