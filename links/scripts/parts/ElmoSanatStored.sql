        @DeviceText nvarchar(50), @CardText nvarchar(50), @StagedDate nvarchar(10),
        @StagedTime char(5)
:r ElmoSanatTexts.sql
:setvar StoredAssign "@DeviceText = $(DeviceText), @CardText = $(CardText), @StagedDate = [Date], @StagedTime = [Time]"
