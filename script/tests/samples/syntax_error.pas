var
  x: Integer;
begin
  x := 1;
  if x > 0
    Print('missing then');
end.
