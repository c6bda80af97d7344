SELECT
  A.[x.y],
  B.[a]]b] AS [c]]d]
FROM [dbo].[Orders] A
LEFT JOIN [Odd]]Name] B ON
  (A.[Id] = B.[Id])
