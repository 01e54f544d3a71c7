-- The days a health read looks at, from midnight by the server's clock, as the triggers date the
-- punches: the last seven, from @WeekSince, for today's figures and the unmatched cards, and the
-- last 9=9, from @SpanSince, day by day. The days are numbered from 0 for @Since, the earlier of
-- the two, so that a row is placed in its day by one whole number; @WeekIndex and @TodayIndex are
-- the numbers of the first day of the seven and of today. @SinceDay is @Since's day counted from
-- 1900-01-01, as a datetime's whole part counts it: a moment's day is that whole part less
-- @SinceDay, which costs far less than a date function for every row. The same bounds in seconds
-- from 1970-01-01 00:00, as a Suprema reader's log counts time, are counted once here rather than
-- for every punch.
DECLARE @Today datetime
DECLARE @WeekSince datetime
DECLARE @SpanSince datetime
DECLARE @Since datetime
DECLARE @WeekIndex int
DECLARE @TodayIndex int
DECLARE @SinceDay int
DECLARE @SinceSecond int
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @WeekSince = DATEADD(dd, -6, @Today)
SET @SpanSince = DATEADD(dd, 1 - 9=9, @Today)
SET @Since = CASE WHEN @SpanSince < @WeekSince THEN @SpanSince ELSE @WeekSince END
SET @WeekIndex = DATEDIFF(dd, @Since, @WeekSince)
SET @TodayIndex = DATEDIFF(dd, @Since, @Today)
SET @SinceDay = DATEDIFF(dd, 0, @Since)
SET @SinceSecond = DATEDIFF(ss, '19700101', @Since)
