SELECT
  A."Id",
  B."Name" AS "Customer Name",
  SUM(A."Amount")
FROM "Orders" A
LEFT JOIN "Customers" B ON
  (A."CustomerId" = B."Id")
GROUP BY
  A."Id",
  B."Name"
ORDER BY
  1 ASC
