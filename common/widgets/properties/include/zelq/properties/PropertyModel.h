#pragma once
// The rows of an inspector as an item model: the properties of one inspected object (a
// component or a collection item, model::TInspectorTarget) as a tree. A dotted property path
// is a branch ("Font.Name" is the row Name below the nested-object row Font); with
// SetMembers, a set's members are check sub-rows below it. Rows are sorted by name without
// regard to case at every level; set members keep their declared order.
//
// Which rows exist is decided by the rules of the program: the studio's filter holds full paths
// (a refused row hides its whole branch), the presenter's names one level of one class (the
// inspected object's list at the top, a nested object's own class's list below it). Both hide
// "Emboss", "Gradient", "Shadow", "SubGradient" (and for series "ParentChart") anywhere in the
// path of a chart or a series. Editors come from the program's GUI registry.
//
// Column 0 shows the caption (the name followed by its translation in parentheses when the
// language translates it differently), column 1 the value text. Values are written through the
// target, that is through the worksheet's edit API; a value the property refuses changes
// nothing. The model never writes a component directly. User-interface thread only.
#include <QAbstractItemModel>
#include <QStringList>
#include <functional>
#include <vector>

#include "zelq/model/PropertyTarget.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::inspector {

// "name=value" shown with its first "=" as ": " (a tree reference Regions=Main reads
// "Regions: Main"); a text without "=" unchanged.
QString InspectorValueText(const QString& iText);

// The caption of a property row: the name, then " (" translation ")" when they differ.
QString TranslateWithName(const QString& iName);

enum TInspectorStyle {
  isStudio,     // full-path filter; read-only rows hidden; set members as check rows
  isPresenter,  // one list per level; read-only rows shown (disabled); sets edited by a dialog
};

// The paths refused for an object of these classes by the chart rule.
bool ChartRuleRefuses(const QStringList& iClasses, const QString& iPath);

class TInspectorModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum TRole {
    PathRole = Qt::UserRole + 1,  // the row's full path (a set member: the set's path, "." and the member)
    NameRole,                     // the property's (or member's) own name
    KindRole,                     // model::TPropKind; -1 for a nested object row
    TypeRole,                     // the type name ("TStrings", "TAlphaColor" ...)
    EditorRole,                   // the registered editor's name, or empty
    DialogRole,                   // true: the row's editor opens a dialog
    InPlaceRole,                  // true: the value can be typed in place
    ReadOnlyRole,                 // true: the property cannot be written
    MemberRole,                   // a set member row: the member's name
    GroupRole,                    // true: a nested object row
  };

  TInspectorModel(TInspectorStyle iStyle, const widgets::TGuiRegistry* iGui, QObject* iParent = nullptr);

  TInspectorStyle Style() const { return FStyle; }
  const model::TInspectorTarget& Target() const { return FTarget; }
  // A new object and its filter (the default paths; empty: every property): the rows are built
  // again. For the presenter the filter is the top level's list; iLevelList gives a nested
  // object's list by its class chain (none: every property below the top).
  void Load(const model::TInspectorTarget& iTarget, const QStringList& iFilter);
  void SetLevelLists(std::function<QStringList(const QStringList& iClasses)> iLists) {
    FLevelLists = std::move(iLists);
  }
  // The presenter's "All": no list at any level.
  void SetAll(bool iAll) { FAll = iAll; }
  bool All() const { return FAll; }
  const QStringList& Filter() const { return FFilter; }
  void Clear();
  // The values read again; the rows are rebuilt only when the object's rows changed (its
  // component was freed, an item left its collection).
  void Refresh();

  // The row of a path (a set member: "Font.Style.fsBold"), or an invalid index.
  QModelIndex IndexOf(const QString& iPath, int iColumn = 0) const;
  // Every row in display order (depth first), the first column.
  QModelIndexList AllRows() const;
  const model::TPropertyInfo* InfoOf(const QModelIndex& iIndex) const;
  const widgets::TEditorRow* EditorOf(const QModelIndex& iIndex) const;
  // The call an editor gets for the row.
  model::TInspectorTarget TargetOf(const QModelIndex&) const { return FTarget; }
  // The value text of a row, as column 1 shows it.
  QString ValueText(const QModelIndex& iIndex) const;
  // Writes a value for the row's property (a set member row: checks or unchecks it); false
  // when the property refused it or nothing changed.
  bool Write(const QModelIndex& iIndex, const QVariant& iValue);

  // QAbstractItemModel
  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent = {}) const override;
  QModelIndex parent(const QModelIndex& iIndex) const override;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole = Qt::EditRole) override;

signals:
  // A value was written through the model (iPath the property's path).
  void Written(const QString& iPath);

private:
  struct TNode {
    QString Name, Path;
    const model::TPropertyInfo* Info = nullptr;  // null: a nested object row
    QString Member;                              // a set member row
    QString Group;                               // a nested object's class
    int Parent = -1, Row = 0;
    std::vector<int> Children;
  };
  void Build();
  bool Accepts(const QString& iPath, const QString& iName, const QStringList& iLevelList) const;
  int NodeOf(const QModelIndex& iIndex) const;
  const TNode* NodeAt(const QModelIndex& iIndex) const;
  QString DefaultText(const TNode& iNode) const;
  bool Writable(const TNode& iNode) const;

  TInspectorStyle FStyle;
  const widgets::TGuiRegistry* FGui;
  model::TInspectorTarget FTarget;
  QStringList FFilter;
  std::function<QStringList(const QStringList&)> FLevelLists;
  bool FAll = false;
  std::vector<TNode> FNodes;  // FNodes[0] is the invisible root
  QMetaObject::Connection FChanged, FDestroyed;
};

}  // namespace zelq::inspector
