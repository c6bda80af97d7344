Function Fib(n)
  If n < 2 Then
    Fib = n
  Else
    Fib = Fib(n - 1) + Fib(n - 2)
  End If
End Function

Function Fact(ByVal n As Integer) As Long
  If n <= 1 Then
    Return 1
  End If
  Fact = n * Fact(n - 1)
End Function

Sub Countdown(n)
  If n = 0 Then Exit Sub
  Print "count ", n
  Countdown n - 1
End Sub

Print "fib ", Fib(20)
Print "fact ", Fact(20)
Countdown 3
Print IsEven(10), " ", IsEven(7)

Function IsEven(n)
  IsEven = n Mod 2 = 0
End Function
