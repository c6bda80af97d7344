SELECT
  B."Name",
  A."Amount"
FROM "Orders" A, "Customers" B
WHERE A."CustomerId" = B."Id"
ORDER BY
  1 ASC,
  2 DESC
