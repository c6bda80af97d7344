Dim squares(5) As Integer
Dim grid(2, 1) As String
Dim list() As Double
Dim copy1, i, j

Sub Fill(ByRef a, ByVal value)
  Dim k
  For k = LBound(a) To UBound(a)
    a(k) = value
  Next
End Sub

Function Sum(a)
  Dim k
  Sum = 0
  For k = LBound(a) To UBound(a)
    Sum = Sum + a(k)
  Next
End Function

For i = 1 To 5
  squares(i) = i * i
Next
Print Length(squares), " ", LBound(squares), "..", UBound(squares), " sum ", Sum(squares)
For i = 0 To 2
  For j = 0 To 1
    grid(i, j) = i & j
  Next
Next
Print grid(2, 1), " ", grid(1)(0), " ", Length(grid), "x", Length(grid(0))
copy1 = squares
Fill copy1, 7
Print squares(3), " ", copy1(3), " ", Sum(copy1)
ReDim list(2)
list(0) = 1.5
Inc squares(1)
Print Length(list), " ", list(0) + list(2), " ", squares(1)
ReDim Preserve list(0)
Print Length(list), " ", list(0)
Print squares(6)
