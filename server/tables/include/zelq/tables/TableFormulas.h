#pragma once
// What the tables reach of the formula layer above them: the formula graphs they run. Tables
// stand below formulas, so this layer declares the seam and the formula layer implements it
// (formulas::TableFormulas); the server gives it to the table list when it registers its
// database parts (RegisterTableDatabasePart), as zelq/core/DatabasePart.h does for the lists
// of the layers above the core. Without one, tables compute nothing and a request that brings
// a graph is refused with "Not implemented.".
//
// Threads: keeps no state; called under the database's lock of the command that makes the
// graph.
#include <memory>
#include <string>

namespace zelq::core {
class TCommand;
}

namespace zelq::tables {

class TRecordVisual;
class TRowVisual;
class TStorageSelect;
class TTable;
class TTableVisual;
class TTreeVisual;

class ITableFormulas {
public:
  virtual ~ITableFormulas() = default;
  // The empty formula graph of a table.
  virtual std::unique_ptr<TTableVisual> NewTableVisual(TTable& iTable) const = 0;
  // The graph of a record command (CREATE RECORDS, UPDATE RECORDS) from its request's visual
  // lines, over the table's records; null after the parser's error, which the command then
  // answers.
  virtual std::unique_ptr<TRecordVisual> NewRecordVisual(TTable& iTable, core::TCommand& iCommand) const = 0;
  // The graph of a query (CONSOLIDATE RECORDS) from its request's visual lines, over its
  // output rows: the fields are the output columns, named by caption; null after the parser's
  // error, which it has answered.
  virtual std::unique_ptr<TRowVisual> NewRowVisual(const TStorageSelect& iSelect, core::TCommand& iCommand) const = 0;
  // The graph of a tree output (CONSOLIDATE TREE) over its rows: the fields are the value
  // columns by caption and the tree dimension by its name; null after the parser's error,
  // which it has answered.
  virtual std::unique_ptr<TTreeVisual> NewTreeVisual(const TStorageSelect& iSelect, const std::string& iTreeDimension,
                                                     core::TCommand& iCommand) const = 0;
};

}  // namespace zelq::tables
