Dim v, e
v = Null
Print "isnull ", VarIsNull(v), " ", VarIsNull(e), " ", VarIsNull(0)
Print "tostr [", VarToStr(v), "]"
Print "sum null ", VarIsNull(v + 1), " ", VarIsNull(v * 2)
Print "equal ", v = Null, " ", v = 1, " ", v <> 1
Print "less ", v < 1
Print "empty ", e + 1, " [", e, "]"
Print "concat [", "a" & v, "]"
If VarIsNull(v) Then Print "branch null"
If v Then Print "never"
