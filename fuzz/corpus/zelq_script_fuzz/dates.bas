Dim d, t
Dim h, n, s, ms
d = EncodeDate(2024, 2, 29)
Print DateToStr(d), " ", d, " ", FloatToStr(d)
Print "dow ", DayOfWeek(d), " ", DayOfWeek(EncodeDate(2024, 3, 3)), " ", DayOfWeek(0)
Print DateToStr(IncMonth(EncodeDate(2024, 1, 31), 1)), " ", DateToStr(IncMonth(d, -12)), " ", DateToStr(IncMonth(d, 13))
t = EncodeTime(13, 45, 30, 250)
DecodeTime t, h, n, s, ms
Print h, ":", n, ":", s, ".", ms, " ", TimeToStr(t)
Print DateTimeToStr(d + t), " ", DateTimeToStr(d)
Print FormatDateTime("yyyy-mm-dd hh:nn:ss", d + t), " ", FormatDateTime("dddd d mmmm yy", d)
Print FormatDateTime("""Q"" m/d h:mm am/pm", d + t)
Print DateToStr(StrToDate("2023-12-31") + 1), " ", StrToDateTime("2024-02-29 13:45:30") = d + EncodeTime(13, 45, 30, 0)
Print TimeToStr(StrToTime("08:05")), " ", IsLeapYear(1900), " ", IsLeapYear(2000), " ", IsLeapYear(2024)
Print d - EncodeDate(2024, 1, 1), " ", DateToStr(d - 60)
Print Date <= Now, " ", Time < 1
EncodeDate 2023, 2, 29
