                    -- What the attendance table holds of the person's day: the last time
                    -- (behind a "1", so that a null time stays out of the maximum without the
                    -- warning an aggregate gives for it), the entries and the exits.
                    $(HeldTime) = CONVERT(varchar(6), MAX(CASE WHEN Rows.xTime IS NULL THEN '0' ELSE '1' + Rows.xTime END)),
                    $(HeldIn) = SUM(CASE WHEN Rows.[Type] = 1 THEN 1 ELSE 0 END),
                    $(HeldOut) = SUM(CASE WHEN Rows.[Type] = 2 THEN 1 ELSE 0 END)
