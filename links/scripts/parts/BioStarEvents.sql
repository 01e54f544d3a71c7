-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
SELECT ROW_NUMBER() OVER (ORDER BY nDateTime, nReaderIdn) AS Seq,
       DENSE_RANK() OVER (ORDER BY nDateTime) AS PunchRank, CONVERT(int, NULL) AS Step,
       CONVERT($(CardType), nUserId) AS Card, CONVERT($(DeviceType), nReaderIdn) AS Device,
       DATEADD(ss, nDateTime, '19700101') AS Moment,
       CONVERT($(DateType), NULL) COLLATE DATABASE_DEFAULT AS xDate,
       CONVERT($(TimeType), NULL) COLLATE DATABASE_DEFAULT AS xTime, CONVERT(int, NULL) AS Person
INTO #TransferEvent
FROM TB_EVENT_LOG
