Function Ratio(a, b)
  Ratio = a / b
End Function

Print "before"
Print Ratio(1, 2)
Print Ratio(1, 0)
Print "after"
