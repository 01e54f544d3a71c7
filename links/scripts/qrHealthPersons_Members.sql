-- The SMS product's members by card, as its links test them: active unless disabled.
SELECT Member.MemberCode AS Card,
    CASE WHEN Member.Disable IS NULL OR Member.Disable = 0 THEN 1 ELSE 0 END AS Active,
    0 AS HasLeft
FROM 8=8.[dbo].[SMS_Member] AS Member
