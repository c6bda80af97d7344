Dim list, other
Dim i
Set list = TList.Create
list.Add "alpha"
list.Add("beta")
i = list.Add("gamma")
Print "added at ", i, ", count ", list.Count
list.Line(1) = "BETA"
For i = 0 To list.Count - 1
  Print i, " ", list.Line(i)
Next
Print "outside [", list.Line[99], "]"
Print list.ClassName, " ", list Is list, " ", Not (list Is Nothing)
other = list
other.Line(0) = UpperCase(other.Line(0))
Print list.Line(0), " ", Length(list.Text)
Set other = New TList
other.DisposeOf
Print "other freed ", Not (other Is Nothing)
other.Add "x"
