SELECT
  A.[Id],
  AVG(B.[Id])
FROM [Orders] A
RIGHT JOIN [Customers] B ON
  ()
GROUP BY
  A.[Id]
