#pragma once
// What the data views of both programs share: one request of their own, its result table
// (shared with the grid's model, the print and the direct values, never copied), the active
// state, the filter references with the notices that follow them, and the columns as child
// components of one class. The program's view classes derive from it (the presenter's
// TDataComponent, the studio's TDataView) and add their request, their properties' effects and
// their windows.
//
// Setters act only outside reading: while the worksheet reader fills a component its values are
// just stored (a stored Active connects nothing); the frame's mkFrameLoaded then activates it.
// Changes made by the program at run time (a connect, a header text) are stored directly with
// Store; those a user or a designer makes go through SetValue, whose effects the subclass gives
// in AfterSet.
//
// User-interface thread only; a query blocks it from sending to reply.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/DataLines.h"
#include "zelq/model/Component.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"

namespace zelq::model {

class TQueryComponent;

// One edit of a component's worksheet for the scope: every change inside it is one undo step
// and marks the worksheet modified by the program's rule (nothing when it changed nothing). A
// component on no worksheet (a test's) is changed without one.
class TEditScope {
public:
  explicit TEditScope(TComponent& iComponent) {
    if (auto* f = qobject_cast<TFrame*>(FrameOf(&iComponent))) FEdit.emplace(*f);
  }

private:
  std::optional<TFrameEdit> FEdit;
};

// A column of a data view: a component held by its view, with its run-time place in the last
// result. Its properties are read by name: Kind (fk… identifiers), Field, FieldCaption, Visible.
class TQueryColumn : public TComponent {
  Q_OBJECT
public:
  using TComponent::TComponent;
  // Its field in the last result (-1: none); set while the request is built.
  int FieldIndex = -1;
  // While set, a change of a property that reruns the request reruns nothing (a change of the
  // whole view, such as a new division for every column, is under way).
  bool Update = false;
  // The view whose column it is, or null.
  TQueryComponent* Source() const;
  virtual client::TFieldKind Kind() const;
  bool IsDouble() const { return client::IsDoubleKind(Kind()); }
  QString FieldCaption() const { return Value("FieldCaption").toString(); }
  QString Field() const { return Value("Field").toString(); }

protected:
  // It or its view is being read.
  bool Loading() const;
};

class TQueryComponent : public TComponent, public IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  // iColumnClass: the class of the children that are its columns (several separated by blanks).
  TQueryComponent(const TComponentClass& iClass, QObject* iParent, const QString& iColumnClass);
  ~TQueryComponent() override;

  // ---- state ----
  bool IsActive() const { return FActive; }
  // The result of the last successful request (null while inactive).
  const std::shared_ptr<const client::TCommandTable>& Result() const { return FResult; }
  // The lines of the last request (with the session line once it was sent) and the statistic
  // of its reply; they survive a failed request until the next one.
  const std::vector<std::string>& CommandText() const { return FCommandText; }
  const std::vector<std::string>& CommandStatistic() const { return FStatistic; }
  QString Table() const { return Value("Table").toString(); }
  QString Subtable() const { return Value("Subtable").toString(); }
  QStringList VisualScript() const { return Value("VisualScript").toStringList(); }
  // The worksheet frame it belongs to, or null.
  TFrame* Frame() const;

  // ---- the common contract ----
  virtual void Connect() = 0;
  // When active: inactive, the result dropped, the view told, the direct links refreshed.
  virtual void Disconnect();
  // Connect when active.
  void CheckConnect();
  // -1 when the name is blank or listed already (case-insensitive); else the entry is added,
  // the request rerun when active and the worksheet marked modified. Gives the new entry's index.
  int AddFilter(const QString& iName);
  virtual void DeleteFilter(int iIndex);
  // Names of the filters it references, in order.
  QStringList FilterNames() const;
  // The filter's name is one it uses (Filters, a group of a column, a line of VisualScript).
  virtual bool UsesFilter(const QString& iName) const;
  // The filter's name taken out of Filters and every column's groups; true when one went.
  virtual bool RemoveFilter(const QString& iName);
  // mkFilterChange, mkFilterEdit, mkFrameLoaded and mkFrameRefresh; others do nothing.
  void Messenger(const TMessenger& iNotice) override;
  // A rename outside reading refreshes the direct links, so that they can follow.
  void SetName(const QString& iName) override;

  // ---- columns ----
  std::vector<TComponent*> Columns() const;
  // The columns of one class, in order, and one of them by its place among those (null outside).
  template <class T>
  std::vector<T*> ColumnsOf() const {
    std::vector<T*> list;
    for (TComponent* c : Columns())
      if (auto* t = qobject_cast<T*>(c)) list.push_back(t);
    return list;
  }
  template <class T>
  T* ColumnOf(int iIndex) const {
    const std::vector<T*> list = ColumnsOf<T>();
    return iIndex >= 0 && iIndex < int(list.size()) ? list[std::size_t(iIndex)] : nullptr;
  }
  int ColumnIndex(const TComponent* iColumn) const;
  // The first column whose FieldCaption equals the text (both trimmed, any case), or null.
  TComponent* FindColumn(const QString& iCaption) const;
  // A column's field in the last result (-1: none).
  int FieldIndex(const TComponent* iColumn) const;
  // The index of the first dimension column whose Field equals the text (both trimmed, any
  // case), -1 when none.
  int FindDimension(const QString& iDimension) const;
  // "<DrilldownFilter>=<colour>" lines of the columns for the worksheet overview.
  void CopyDrilldownNames(QStringList& ioList, const QString& iColor) const;

  // Stores the value; outside reading the subclass's effects follow (AfterSet).
  bool SetValue(const QString& iName, const QVariant& iValue) override;

signals:
  // The view shows new rows or a new look: its widget renews what it shows.
  void ViewChanged();

protected:
  // The effects of a value that changed outside reading.
  virtual void AfterSet(const QString& iName, const QVariant& iOld) = 0;
  // The groups of a column name the filter / lose every item of the filter (the program's
  // group collection rules).
  virtual bool GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const = 0;
  virtual bool GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const = 0;
  // Who sends mkDirectRefresh (the view itself unless a holder control stands for it) and the
  // classes that take it (empty: every receiver).
  virtual QObject* DirectSender() { return this; }
  virtual QStringList DirectReceivers() const { return {}; }
  // The classes of its frame's program whose rows say they take new direct values (none outside
  // a frame).
  QStringList FrameDirectClasses() const;

  // A value stored without effects (the program's own, at run time).
  void Store(const QString& iName, const QVariant& iValue) { TComponent::SetValue(iName, iValue); }
  bool Loading() const { return Reading(); }
  // Ends a request: the result kept (or dropped when iActive is false), its lines kept.
  void SetResult(std::unique_ptr<client::TCommand> iCommand, bool iActive);
  void ClearResult();
  void SendDirectRefresh();
  // The request's filter lines (false: a filter refused, its message shown).
  bool AddFilterLines(std::vector<std::string>& ioLines) const;
  void MarkModified();
  // A new child of the column class (or another) made by its frame (null outside a frame).
  TComponent* NewChild(const QString& iClass);
  QString ColumnClass() const { return FColumnClass; }

  // The request done: its table is the result shared with the grid.
  std::unique_ptr<client::TCommand> FCommand;
  std::shared_ptr<const client::TCommandTable> FResult;
  std::vector<std::string> FCommandText, FStatistic;
  bool FActive = false;
  bool FDestroying = false;

private:
  QString FColumnClass;
};

// The columns a grid shows, by model column; a column freed since reads as null.
template <class TColumn>
class TShownColumns {
public:
  void Clear() { FList.clear(); }
  void Add(TColumn* iColumn) { FList.emplace_back(iColumn); }
  int Count() const { return int(FList.size()); }
  TColumn* At(int iModelColumn) const {
    return iModelColumn >= 0 && iModelColumn < Count() ? FList[std::size_t(iModelColumn)].data() : nullptr;
  }
  int IndexOf(const TColumn* iColumn) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
      if (FList[i] == iColumn) return int(i);
    return -1;
  }

private:
  std::vector<QPointer<TColumn>> FList;
};

// The components moved so that each takes the index it was remembered with: the remembered
// ones sorted by their index written as five digits, then moved one after the other.
void MoveToIndexes(TComponent& iParent, std::vector<std::pair<TComponent*, int>> iMoves);
// The children of a component in a new order (without an edit: settings and loading).
void ReorderChildren(TComponent& iParent, const std::vector<TComponent*>& iOrder);
// The worksheet overview's colour list: "<name>=<colour>" added once; a name listed with
// another colour reads "<name>=Yellow". Nothing for an empty name.
void AddColorEntry(QStringList& ioList, const QString& iName, const QString& iColor);

}  // namespace zelq::model
