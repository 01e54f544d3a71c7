    DECLARE @DeviceText nvarchar(50)
    DECLARE @CardText nvarchar(50)
    DECLARE @StagedDate nvarchar(10)
    DECLARE @StagedTime char(5)
    DECLARE Stored CURSOR LOCAL FAST_FORWARD FOR
        SELECT LTRIM(RTRIM(Device)) AS DeviceText, $(CardText) AS CardText, [Date], [Time]
        FROM inserted ORDER BY [Date], [Time], Id
:setvar StoredInto "@DeviceText, @CardText, @StagedDate, @StagedTime"
