var
  log: string;

procedure Risky(n: Integer);
begin
  if n > 2 then
    raise Exception.Create('too big: ' + IntToStr(n));
  log := log + IntToStr(n);
end;

function SafeDiv(a, b: Integer): Double;
begin
  try
    Result := a / b;
  except
    Result := -1;
  end;
end;

var
  i: Integer;
begin
  try
    for i := 1 to 5 do
      Risky(i);
  except
    on E: Exception do
      Print('caught ', E.Message);
  end;
  Print('log ', log);
  try
    try
      RaiseError('inner');
    finally
      Print('finally runs');
    end;
  except
    on E: Exception do
      Print('outer ', E.Message);
  end;
  Print(SafeDiv(1, 0), ' ', SafeDiv(9, 3));
  try
    try
      StrToInt('abc');
    except
      Print('re-raise');
      raise;
    end;
  except
    on E: Exception do
      Print(E.Message);
  end;
  try
    raise 'plain text';
  except
    on E: Exception do
      Print(E.Message);
  end;
  RaiseError('not caught');
  Print('never');
end.
