:setvar DeviceText "LTRIM(RTRIM(Device))"
