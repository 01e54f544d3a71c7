    DECLARE @Clock_BarCode nvarchar(50)
    DECLARE @Clock_BRdrCode nvarchar(50)
    DECLARE @Clock_BDate nvarchar(10)
    DECLARE @MinutesText nvarchar(50)
    DECLARE @ReaderText nvarchar(50)
    DECLARE @Minutes int
    -- Clock_BRecState is not read: the direction rule decides the type.
    DECLARE Stored CURSOR LOCAL FAST_FORWARD FOR
        SELECT Clock_BarCode, Clock_BRdrCode, Clock_BDate,
            LTRIM(RTRIM(CONVERT(nvarchar(50), Clock_BTime))) AS MinutesText,
            LTRIM(RTRIM(Clock_BRdrCode)) AS ReaderText
        FROM inserted ORDER BY Clock_BDate, Clock_BTime
:setvar StoredInto "@Clock_BarCode, @Clock_BRdrCode, @Clock_BDate, @MinutesText, @ReaderText"
