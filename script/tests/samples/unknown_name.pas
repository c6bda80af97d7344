procedure Show;
begin
  Print(Missing + 1);
end;

begin
  Show;
end.
