1=1
-- This link lives in the SMS product's own database: its tables are the current ones.
IF OBJECT_ID(N'[dbo].[Clock_Insert]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[Clock_Insert]
GO
:setvar Trigger Clock_Insert
:setvar Table tbl_ClockRecord
:setvar Punches Clock
:setvar PersonTable SMS_Member
:setvar PersonKey Member_ID
:setvar PersonCard MemberCode
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar AttendanceTable tbl_IO
:setvar PersonRef Member_Ref
:setvar CardType nvarchar(50)
:setvar DeviceType nvarchar(50)
:setvar DateType nvarchar(10)
:setvar TimeType varchar(5)
:r PunchTrigger.sql
GO
