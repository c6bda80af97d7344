var
  i, total: Integer;
  s: string;
  x: Double;
begin
  total := 0;
  for i := 1 to 10 do
    total := total + i;
  Print('sum ', total);
  for i := 3 downto 1 do
    s := s + IntToStr(i);
  Print(s);
  i := 0;
  while i < 5 do
  begin
    i := i + 2;
    if i = 4 then
      continue;
    Print('while ', i);
  end;
  i := 10;
  repeat
    i := i - 3;
  until i < 0;
  Print('repeat ', i);
  for i := 1 to 100 do
  begin
    if i > 3 then
      break;
    Print('for ', i);
  end;
  Print(7 div 2, ' ', 7 mod 2, ' ', 7 / 2);
  x := 0;
  s := '';
  while x <= 1 do
  begin
    s := s + FloatToStr(x) + ' ';
    x := x + 0.25;
  end;
  Print(s);
  i := 5;
  repeat
    i := i + 1;
  until true;
  Print('once ', i);
  total := 0;
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then continue;
    total := total + i;
  end;
  Print('odd ', total, ' last ', i);
end.
