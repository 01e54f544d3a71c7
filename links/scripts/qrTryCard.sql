-- One punch of card @Card, now, into a device table, inside a transaction that is always rolled
-- back. XACT_ABORT rolls it back on any error and on a cancel or time-out too; a connection that
-- breaks takes its transaction with it. What the link wrote meanwhile is kept in a table
-- variable, which a rollback leaves as it is, and answered only once the rollback is done, with
-- whether an active person has the card. The answer is the batch's last result set: other
-- triggers of the site's own that the punch fires may answer rows of their own before it.
SET XACT_ABORT ON
DECLARE @Card nvarchar(50)
DECLARE @Before datetime
DECLARE @Written TABLE (Direction int NULL, xDate nvarchar(10) NULL, xTime nvarchar(5) NULL,
    Person nvarchar(50) NULL)
SET @Card = 3=3
SET @Before = GETDATE()
BEGIN TRANSACTION
4=4
INSERT INTO @Written (Direction, xDate, xTime, Person)
SELECT Io.Direction, CONVERT(nvarchar(10), Io.xDate), CONVERT(nvarchar(5), Io.xTime),
    CONVERT(nvarchar(50), Io.Person)
FROM (
6=6
) AS Io
WHERE Io.User_Ref = 100100 AND Io.TransferDate >= @Before
ROLLBACK TRANSACTION
SELECT Written.Direction, Written.xDate, Written.xTime, Written.Person,
    (SELECT COUNT(*) FROM (
5=5
    ) AS Persons WHERE Persons.Card = @Card AND Persons.Active = 1) AS ActivePersons
FROM (SELECT 1 AS One) AS Answer
    LEFT JOIN @Written AS Written ON 1 = 1
