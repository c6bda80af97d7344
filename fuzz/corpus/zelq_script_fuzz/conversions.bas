Dim x As Double
Dim n As Integer
x = 1.5
Print FloatToStr(x), " ", FloatToStr(0.1 + 0.2), " ", FloatToStr(1e20), " ", FloatToStr(0.00001)
Print IntToStr(123456789012), " ", IntToHex(255, 4), " ", IntToHex(-1, 2)
Print StrToInt("42") + 1, " ", StrToFloat("2.5") * 2, " ", StrToIntDef("x", -7)
Print "1" + 2, " ", "1" + "2", " ", 3 + 0.5
Print Round(2.5), " ", Round(3.5), " ", Round(-2.5), " ", RoundTo(1.25, 1), " ", RoundTo(1234, -2)
Print Trunc(-2.7), " ", Floor(-2.5), " ", Ceil(-2.5), " ", Int(-2.7), " ", Frac(2.25)
Print FormatFloat("0.00", 3.14159), " ", FormatFloat("#,##0.0", 1234567.89), " ", FormatFloat("000", 7)
Print Length("hello"), " ", Copy("hello", 2, 3), " ", Pos("l", "hello"), " ", UpperCase("abc") & LowerCase("DEF")
Print "[", Trim("  x  "), "][", TrimLeft("  x "), "][", TrimRight(" x  "), "]"
Print StrReplace("aXbxc", "x", "-"), " ", StrIn(" abc ", "x", "ABC"), " ", StrIn("a", "b")
Print CompareStr("a", "b"), " ", CompareText("a", "A"), " ", CompareStr("abc", "ab")
Print ExtractName("a=b=c"), " ", ExtractValue("a=b=c"), " ", ExtractItem("plain"), " [", ExtractValue("plain"), "]"
Print NullDiv(1, 0), " ", NullDiv(1, 0, -1), " ", NullDiv(5, 2), " ", Percent(5, 0), " ", Percent(1, 4)
Print PercentDeviation(50, 75), " ", PercentDeviation(0, 5), " ", PercentDeviation(200, 150)
Print Between(5, 1, 10), " ", Between(0, 1, 10), " ", Sqr(3), " ", Sqrt(16), " ", Abs(-4)
Print Chr(65) & Chr(66), " ", Concat("ab", "cd"), " ", "it's", " ", "A" & "B"
n = 7
Print (n \ 2) * 2 + n Mod 2 = n, " ", Not True, " ", True And False, " ", 6 And 3, " ", 6 Or 1, " ", 2 ^ 4
Print StrToFloat("1,5")
