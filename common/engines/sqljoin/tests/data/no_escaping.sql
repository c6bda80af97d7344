SELECT
  A."Id",
  A.Amount * -1 AS NetSales
FROM Orders A
WHERE A.Amount > 5
AND   A.Amount < 8
ORDER BY
  1 ASC
