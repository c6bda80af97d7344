SELECT DISTINCT
  A."Name",
  SUM(B."Amount") AS "Total",
  COUNT(DISTINCT B."Id"),
  MAX(B."Amount") * -1,
  MIN(B."Amount"),
  COUNT(B."Amount")
FROM "Customers" A, "Orders" B
WHERE A."Id" = B."CustomerId"
AND   B."Id" >= 11
GROUP BY
  A."Name"
HAVING
  SUM(B."Amount") > 4 AND
  MAX(B."Amount") * -1 < -1
ORDER BY
  1 ASC,
  3 DESC
