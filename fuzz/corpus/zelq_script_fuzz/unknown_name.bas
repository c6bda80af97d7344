Sub Show
  Print Missing + 1
End Sub

Show
