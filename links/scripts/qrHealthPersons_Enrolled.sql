-- The school product's students by card, as the Toosun and Elm-o-Sanat links test them: active
-- unless gone from the school (Disable is not tested).
SELECT Student.KartNumber AS Card,
    CASE WHEN Student.OutputDate IS NULL OR Student.OutputDate = 0 THEN 1 ELSE 0 END AS Active,
    CASE WHEN Student.OutputDate IS NULL OR Student.OutputDate = 0 THEN 0 ELSE 1 END AS HasLeft
FROM 8=8.[dbo].[Ans_Student] AS Student
