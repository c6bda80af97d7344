Dim log As String

Sub Risky(n)
  If n > 2 Then Throw Exception.Create("too big: " & n)
  log = log & n
End Sub

Function SafeDiv(a, b)
  Try
    SafeDiv = a / b
  Catch
    SafeDiv = -1
  End Try
End Function

Dim i
Try
  For i = 1 To 5
    Risky i
  Next
Catch e As Exception
  Print "caught ", e.Message
End Try
Print "log ", log
Try
  Try
    RaiseError "inner"
  Finally
    Print "finally runs"
  End Try
Catch e
  Print "outer ", e.Message
End Try
Print SafeDiv(1, 0), " ", SafeDiv(9, 3)
Try
  Try
    StrToInt "abc"
  Catch
    Print "re-raise"
    Throw
  End Try
Catch e
  Print e.Message
End Try
Try
  Throw "plain text"
Catch e
  Print e.Message
End Try
RaiseError "not caught"
Print "never"
