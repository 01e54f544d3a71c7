        @Clock_BarCode nvarchar(50), @Clock_BRdrCode nvarchar(50), @Clock_BDate nvarchar(10),
        @MinutesText nvarchar(50), @ReaderText nvarchar(50), @Minutes int
    -- Clock_BRecState is not read: the direction rule decides the type.
:r ClockTexts.sql
:setvar StoredAssign "@Clock_BarCode = Clock_BarCode, @Clock_BRdrCode = Clock_BRdrCode, @Clock_BDate = Clock_BDate, @MinutesText = $(MinutesText), @ReaderText = $(ReaderText)"
