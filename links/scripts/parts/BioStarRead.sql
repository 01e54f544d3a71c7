-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
(SELECT nDateTime, nReaderIdn, CONVERT($(CardType), nUserId) AS Card,
        CONVERT($(DeviceType), nReaderIdn) AS Device, DATEADD(ss, nDateTime, '19700101') AS PunchedAt,
        CONVERT($(DateType), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT($(TimeType), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM $(PunchSource)) AS Punches
