SELECT
  A.[Id]
FROM [Orders] A
LEFT JOIN [Customers] B ON
  (A.[CustomerId] = B.[Id])
FULL JOIN [Refunds] C ON
  (B.[Id] = C.[CustomerId]
   AND A.[Id] = C.[OrderId])
