:setvar DeviceText "LTRIM(RTRIM(Device))"
:setvar PunchOrder "xDate, xTime, Id"
:setvar PunchTime "xDate, xTime"
:setvar KnownDate xDate
:setvar KnownTime xTime
