    DECLARE @DeviceText nvarchar(50)
    DECLARE @CardText nvarchar(50)
    DECLARE @StagedDate nvarchar(10)
    DECLARE @StagedTime char(5)
:setvar StoredAssign "@DeviceText = LTRIM(RTRIM(Device)), @CardText = $(CardText), @StagedDate = [Date], @StagedTime = [Time]"
:setvar StoredColumns "LTRIM(RTRIM(Device)), $(CardText), [Date], [Time]"
:setvar StoredOrder "[Date], [Time], Id"
:setvar StoredInto "@DeviceText, @CardText, @StagedDate, @StagedTime"
