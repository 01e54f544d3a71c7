:setvar DeviceOf DeviceText
:setvar ShortTimeOf StagedTime
:setvar CardOf CardText
:r $(CardPart)
-- The staging rows carry the Persian date and the short time of each punch.
(SELECT Id, CONVERT(datetime, NULL) AS PunchedAt,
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
             FROM $(PunchSource)) AS Stored) AS Checked) AS Punches
