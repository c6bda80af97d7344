Dim x
x = 1
If x > 0
  Print "missing then"
End If
