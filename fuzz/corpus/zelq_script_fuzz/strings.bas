Dim s, t, i
s = "Grüße"
Print Length(s), " ", Copy(s, 3, 2), " ", Pos("ß", s), " ", UpperCase(s), " ", Copy(s, 3, 1)
s = "K" & Copy(s, 2, 100)
Print s
t = ""
For i = 1 To 5
  t = t & Chr(64 + i)
Next
Print t, " ", "a" & NewLine & "b" = "a" & Chr(13) & Chr(10) & "b", " ", Length(Tab) & Quote
Print "x" < "y", " ", "abc" = "ABC", " ", "b" > "abc"
Rem a comment line
' and another
Print Copy(s, 10, 1) & _
  "continued"
RaiseError "Index 10 out of range 1 to 5"
