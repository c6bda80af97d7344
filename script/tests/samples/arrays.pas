var
  squares: array[1..5] of Integer;
  grid: array[0..2, 0..1] of string;
  list: array of Double;
  copy1: Variant;
  i, j: Integer;

procedure Fill(var a: Variant; value: Integer);
var
  k: Integer;
begin
  for k := Low(a) to High(a) do
    a[k] := value;
end;

function Sum(a: Variant): Integer;
var
  k: Integer;
begin
  Result := 0;
  for k := Low(a) to High(a) do
    Result := Result + a[k];
end;

begin
  for i := 1 to 5 do
    squares[i] := i * i;
  Print(Length(squares), ' ', Low(squares), '..', High(squares), ' sum ', Sum(squares));
  for i := 0 to 2 do
    for j := 0 to 1 do
      grid[i, j] := IntToStr(i) + IntToStr(j);
  Print(grid[2, 1], ' ', grid[1][0], ' ', Length(grid), 'x', Length(grid[0]));
  copy1 := squares;
  Fill(copy1, 7);
  Print(squares[3], ' ', copy1[3], ' ', Sum(copy1));
  SetLength(list, 3);
  list[0] := 1.5;
  Inc(squares[1]);
  Print(Length(list), ' ', list[0] + list[2], ' ', squares[1]);
  SetLength(list, 1);
  Print(Length(list), ' ', list[0]);
  Print(squares[6]);
end.
