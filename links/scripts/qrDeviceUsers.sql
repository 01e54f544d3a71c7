-- How many users the device software's user table holds, read before the removal asks, so that
-- the question says what it deletes. Read by a three-part name, which finds the table as the
-- removal's own statement does; the connection stays in its own database.
SELECT COUNT_BIG(*) AS Users FROM 1=1..TB_USER
