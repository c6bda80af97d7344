// The revenue of every product over all regions and days, largest first.
var c: TCommand; i: Integer;
begin
  c := TCommand.Create;
  c.Add('CONSOLIDATE RECORDS');
  c.Add('TABLE=Sales');
  c.Add('DIMENSION=Product');
  c.Add('SUM=Revenue');
  c.Add('SORT=[Revenue].[Desc]');
  if c.Run then
    for i := 0 to c.RecordCount - 1 do begin
      AddOutput;
      SetOutput('Product', c.FieldValue(i, 'Product'));
      SetOutput('Revenue', c.FieldValue(i, 'Revenue'));
    end;
  c.DisposeOf;
end.
