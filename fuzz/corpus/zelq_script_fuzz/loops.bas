Dim i, total As Integer
Dim s As String
total = 0
For i = 1 To 10
  total = total + i
Next i
Print "sum ", total
For i = 3 To 1 Step -1
  s = s & i
Next
Print s
i = 0
While i < 5
  i = i + 2
  If i <> 4 Then Print "while ", i
Wend
i = 10
Do
  i = i - 3
Loop Until i < 0
Print "repeat ", i
For i = 1 To 100
  If i > 3 Then Exit For
  Print "for ", i
Next
Print 7 \ 2, " ", 7 Mod 2, " ", 7 / 2
Dim x
s = ""
For x = 0 To 1 Step 0.25
  s = s & x & " "
Next
Print s
i = 5
Do
  i = i + 1
Loop While False
Print "once ", i
total = 0
For i = 1 To 10
  If i Mod 2 = 0 Then Continue For
  total = total + i
Next
Print "odd ", total, " last ", i
i = 0
Do While i < 3
  i = i + 1
Loop
Do Until i >= 6
  i = i + 1
  If i = 5 Then Exit Do
Loop
Print "do ", i
