Sub Classify(x)
  Select Case x
    Case 1
      Print x, " one"
    Case 2, 3
      Print x, " two or three"
    Case 4 To 9
      Print x, " small"
    Case "a"
      Print x, " letter a"
    Case Is >= 100
      Print x, " other"
    Case Else
      Print x, " other"
  End Select
End Sub

Dim i
For i = 0 To 5
  Classify i
Next
Classify "a"
Classify 100
i = 5
If i > 3 Then
  Print "big"
ElseIf i > 1 Then
  Print "mid"
Else
  Print "small"
End If
