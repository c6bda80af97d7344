var
  v, e: Variant;
begin
  v := Null;
  Print('isnull ', VarIsNull(v), ' ', VarIsNull(e), ' ', VarIsNull(0));
  Print('tostr [', VarToStr(v), ']');
  Print('sum null ', VarIsNull(v + 1), ' ', VarIsNull(v * 2));
  Print('equal ', v = Null, ' ', v = 1, ' ', v <> 1);
  Print('less ', v < 1);
  Print('empty ', e + 1, ' [', e, ']');
  Print('concat [', 'a' + VarToStr(v), ']');
  if VarIsNull(v) then
    Print('branch null');
  if v then
    Print('never');
end.
