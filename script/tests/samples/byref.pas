var
  a, b: Integer;
  s: string;
  y, m, d: Integer;

procedure Swap(var x, y: Integer);
var
  t: Integer;
begin
  t := x;
  x := y;
  y := t;
end;

procedure AddTwice(var n: Integer; step: Integer);
begin
  step := step * 2;
  n := n + step;
end;

procedure Deeper(var n: Integer);
begin
  AddTwice(n, 1);
  Inc(n);
end;

begin
  a := 1;
  b := 2;
  Swap(a, b);
  Print(a, ' ', b);
  AddTwice(a, 5);
  Print(a);
  Deeper(b);
  Print(b);
  Inc(a);
  Dec(b);
  Dec(b);
  Print(a, ' ', b);
  s := 'Hello World';
  Delete(s, 6, 6);
  Insert(', you', s, 6);
  Print(s);
  DecodeDate(EncodeDate(2024, 2, 29), y, m, d);
  Print(y, '-', m, '-', d);
end.
