    DECLARE @DeviceText nvarchar(50)
    DECLARE @CardText nvarchar(50)
    DECLARE @StagedDate nvarchar(10)
    DECLARE @StagedTime char(5)
:r ElmoSanatTexts.sql
:setvar StoredAssign "@DeviceText = $(DeviceText), @CardText = $(CardText), @StagedDate = [Date], @StagedTime = [Time]"
