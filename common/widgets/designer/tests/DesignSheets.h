#pragma once
// Test support: what a designer test prepares on the server and in a worksheet before the
// program opens it: a table to read and a data view's columns of it.
#include <string>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/Session.h"
#include "zelq/model/Frame.h"

namespace zelq::designer::test {

// A table of one dimension and one number field to read: empty when made, else the error.
inline std::string CreateTable(client::TConnection& ioConnection, const std::string& iTable,
                               const std::string& iDimension, const std::string& iNumber) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"CREATE DIMENSIONS", "DIMENSION=" + iDimension},
        std::vector<std::string>{"CREATE TABLE", "TABLE=" + iTable, "DIMENSION=" + iDimension, "DOUBLE=" + iNumber}}) {
    client::TCommand c(ioConnection, true);
    c.Input() = lines;
    if (!c.Run()) return client::FailureText(c);
  }
  return {};
}

// A data view's columns of that dimension and number field (iColumnClass: its program's).
inline void AddDataColumns(model::TFrame& ioSheet, model::TComponent& ioView, const QString& iColumnClass,
                           const QString& iDimension, const QString& iNumber) {
  for (const QString& field : {iDimension, iNumber}) {
    model::TComponent* column = ioSheet.CreateComponent(iColumnClass, ioView, "Column");
    column->SetValue("Kind", field == iDimension ? "fkDimension" : "fkDouble");
    column->SetValue("Field", field);
    column->SetValue("FieldCaption", field);
  }
}

}  // namespace zelq::designer::test
