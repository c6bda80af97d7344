Dim counter

Sub Bump(n)
  counter = counter + n
End Sub

counter = 1
Interpret "Bump 10 : Print ""inside "", counter"
Interpret "Dim extra" & NewLine & "extra = counter * 2" & NewLine & "Print ""extra "", extra"
Print "counter ", counter
Interpret "Bump("
