function Fib(n: Integer): Integer;
begin
  if n < 2 then
    Result := n
  else
    Result := Fib(n - 1) + Fib(n - 2);
end;

function Fact(n: Integer): Int64;
begin
  if n <= 1 then
    Fact := 1
  else
    Fact := n * Fact(n - 1);
end;

procedure Countdown(n: Integer);
begin
  if n = 0 then
    exit;
  Print('count ', n);
  Countdown(n - 1);
end;

begin
  Print('fib ', Fib(20));
  Print('fact ', Fact(20));
  Countdown(3);
  Print(IsEven(10), ' ', IsEven(7));
end;

function IsEven(n: Integer): Boolean;
begin
  Result := n mod 2 = 0;
end;
