function Ratio(a, b: Integer): Double;
begin
  Result := a / b;
end;

begin
  Print('before');
  Print(Ratio(1, 2));
  Print(Ratio(1, 0));
  Print('after');
end.
