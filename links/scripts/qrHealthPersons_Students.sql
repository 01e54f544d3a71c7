-- The school product's students by card, as the Suprema link tests them: active unless disabled
-- or gone from the school.
SELECT Student.KartNumber AS Card,
    CASE WHEN (Student.Disable IS NULL OR Student.Disable = 0)
            AND (Student.OutputDate IS NULL OR Student.OutputDate = 0) THEN 1 ELSE 0 END AS Active,
    CASE WHEN Student.OutputDate IS NULL OR Student.OutputDate = 0 THEN 0 ELSE 1 END AS HasLeft
FROM 8=8.[dbo].[Ans_Student] AS Student
