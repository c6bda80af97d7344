var
  s, t: string;
  i: Integer;
begin
  s := 'Grüße';
  Print(Length(s), ' ', Copy(s, 3, 2), ' ', Pos('ß', s), ' ', UpperCase(s), ' ', s[3]);
  s[1] := 'K';
  Print(s);
  t := '';
  for i := 1 to 5 do
    t := t + Chr(64 + i);
  Print(t, ' ', 'a' + NewLine + 'b' = 'a'#13#10'b', ' ', Length(Tab), Quote);
  Print('x' < 'y', ' ', 'abc' = 'ABC', ' ', 'b' > 'abc');
  { a block comment } (* another *) // and a line comment
  Print(s[10]);
end.
