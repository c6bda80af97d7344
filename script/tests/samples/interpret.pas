var
  counter: Integer;

procedure Bump(n: Integer);
begin
  counter := counter + n;
end;

begin
  counter := 1;
  Interpret('Bump(10); Print(''inside '', counter);');
  Interpret('var extra: Integer; begin extra := counter * 2; Print(''extra '', extra); end;');
  Print('counter ', counter);
  Interpret('Bump(');
end.
