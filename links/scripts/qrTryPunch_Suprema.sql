INSERT INTO 1=1 (nDateTime, nUserId, nReaderIdn)
VALUES (DATEDIFF(ss, '19700101', @Before), @Card, 0)
