#pragma once
// The logic of the studio's item window (no widgets here): whether the dimension lets the name
// change, the attribute rows (the dimension's standard attributes first, then the item's own,
// then those the user adds) and the one request that makes or changes the item. The rows keep
// the order in which they were added; the window shows them sorted, requests use this order.
// User-interface thread only.
#include <QString>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/Requests.h"
#include "zelq/filters/NewItemController.h"

class QObject;

namespace zelq::studio {

struct TItemAttributeRow {
  QString Attribute;
  QString Value;
  bool Standard = false;
};

// A server list of bracketed names as lines: "[a],[b c], ,[d]" gives a, "b c" and d (CR LF
// between); blank names are dropped.
QString BracketListToLines(const QString& iText);

class TItemWindowController {
public:
  // iItem empty: a new item of the dimension.
  TItemWindowController(const QString& iDimension, const QString& iItem);
  const QString& Dimension() const { return FDimension; }
  const QString& Item() const { return FItem; }
  bool New() const { return FItem.isEmpty(); }
  // The name may not change: the dimension is fixed.
  bool NameLocked() const { return FNameLocked; }

  // The window the item is loaded for. A reply that comes when the window has loaded again, or
  // is gone, is dropped: the load stops there and Dropped tells the window to leave it.
  void SetSource(const QObject* iSource) { FSource = iSource; }
  bool Dropped() const { return FDropped; }
  // SHOW DIMENSION, twice: a fixed dimension locks the name; its standard attributes become
  // rows without a value. A failed request leaves what it would have set.
  void LoadDimension();
  // SHOW ITEM: the name and captions (into the texts) and the item's attributes merged into
  // the rows. False when it failed or a field is missing; nothing is changed then.
  bool LoadItem();

  const std::vector<TItemAttributeRow>& Rows() const { return FRows; }
  // The row's index; a new row has neither attribute nor value.
  int AddRow(const TItemAttributeRow& iRow = {});
  void SetAttribute(int iRow, const QString& iText);
  void SetValue(int iRow, const QString& iText);
  // A standard row keeps its place and loses its value; any other row goes.
  void DeleteRow(int iRow);
  // "[attribute].[value]" of every row with both, trimmed, in the order of adding, by ",".
  QString AttributeList() const;

  // Edit 0 the item's name, 1..10 its captions.
  QString Text(int iEdit) const { return FTexts.Text(iEdit); }
  void SetText(int iEdit, const QString& iText) { FTexts.SetText(iEdit, iText); }
  client::TLines Request();
  // Sends the request (a refusal shown); true when the reply names the item in its one
  // record: that name is oItem.
  bool Send(QString& oItem);

private:
  bool Valid(int iRow) const { return iRow >= 0 && iRow < int(FRows.size()); }
  // The request's one record, or null: it failed (its output shown), was dropped, or it
  // answered none or more.
  const client::TCommandTable* OneRecord(client::TCommand& ioCommand, const client::TLines& iRequest);
  const QObject* FSource = nullptr;
  bool FDropped = false;
  QString FDimension;
  QString FItem;
  bool FNameLocked = false;
  std::vector<TItemAttributeRow> FRows;
  filters::TNewItemController FTexts;
};

}  // namespace zelq::studio
