procedure Classify(x: Variant);
begin
  case x of
    1: Print(x, ' one');
    2, 3: Print(x, ' two or three');
    4..9: begin
      Print(x, ' small');
    end;
    'a': Print(x, ' letter a');
  else
    Print(x, ' other');
  end;
end;

var
  i: Integer;
begin
  for i := 0 to 5 do
    Classify(i);
  Classify('a');
  Classify(100);
  if i > 3 then Print('big') else if i > 1 then Print('mid') else Print('small');
end.
