FROM "Orders" A
LEFT JOIN "Customers" B ON
  (A."CustomerId" = B."Id")
