Dim a, b As Integer
Dim s As String
Dim y, m, d

Sub Swap(ByRef x, ByRef y)
  Dim t
  t = x
  x = y
  y = t
End Sub

Sub AddTwice(ByRef n, ByVal stepSize)
  stepSize = stepSize * 2
  n = n + stepSize
End Sub

Sub Deeper(ByRef n)
  AddTwice n, 1
  Inc n
End Sub

a = 1 : b = 2
Swap a, b
Print a, " ", b
AddTwice a, 5
Print a
Deeper b
Print b
Inc a
Dec b : Dec b
Print a, " ", b
s = "Hello World"
Delete s, 6, 6
Insert ", you", s, 6
Print s
DecodeDate EncodeDate(2024, 2, 29), y, m, d
Print y, "-", m, "-", d
