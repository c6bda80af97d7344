var
  list, other: TList;
  i: Integer;
begin
  list := TList.Create;
  list.Add('alpha');
  list.Add('beta');
  i := list.Add('gamma');
  Print('added at ', i, ', count ', list.Count);
  list.Line[1] := 'BETA';
  for i := 0 to list.Count - 1 do
    Print(i, ' ', list.Line[i]);
  Print('outside [', list.Line[99], ']');
  Print(list.ClassName, ' ', list = list, ' ', list <> nil);
  other := list;
  other.Line[0] := UpperCase(other.Line[0]);
  Print(list.Line[0], ' ', Length(list.Text));
  other := TList.Create;
  other.Free;
  Print('other freed ', other <> nil);
  other.Add('x');
end.
