#pragma once
// The presenter's visual formula editor ("Visual Script") for the calculated fields of a data
// component: one tab per calculated field, each a canvas of boxes and wires (the shared kit with
// the presenter's geometry and rules), the component's fields on the left, the box kinds the
// server offers on the right, the description of the active field below. OK and File > Save
// check every tab and write the lines back into the component's VisualScript through the
// worksheet's edit API; the server computes them with every query. Also the dialogs of its
// boxes. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "zelq/client/VisualFormula.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/visual/VisualEditor.h"
#include "zelq/visual/VisualGroup.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;

namespace zelq::model {
class TComponent;
class TFrame;
}  // namespace zelq::model

namespace zelq::presenter {

// The tree nodes' tags: a top node, a dimension, a number, a text, anything else.
enum TVisualTag { vtTop = 14, vtDimension = 11, vtNumber = 13, vtText = 16, vtOther = 30 };
// A node's tag (Qt::UserRole) and tag-string (Qt::UserRole + 1).
int NodeTag(const QTreeWidgetItem* iNode);
QString NodeTagString(const QTreeWidgetItem* iNode);

// A tree whose second-level nodes drag as visual rows onto a canvas: the field tree's as "field"
// rows, the palette's as "command" rows; top nodes never drag.
class TVisualScriptTree : public QTreeWidget {
  Q_OBJECT
public:
  TVisualScriptTree(const QString& iName, bool iCommands, QWidget* iParent);

protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& iItems) const override;
  QStringList mimeTypes() const override;

private:
  bool FCommands;
};

class TEditorVisualScriptForm : public visual::TVisualEditorBase {
  Q_OBJECT
public:
  TEditorVisualScriptForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  ~TEditorVisualScriptForm() override;

  // Binds the editor to the property of the target (a data component, one of its columns or
  // value items) and fills it; iField: the caption of the column, series or item it was opened
  // from, whose tab becomes active.
  void LoadObject(const model::TInspectorTarget& iTarget, const QString& iPropName, const QString& iField);
  visual::TVisualGroup* AddGroup(const QString& iName);
  int PageCount() const override;
  visual::TVisualGroup* ActiveGroup() const override;
  visual::TVisualGroup* Group(int iTab) const override;
  // Checks every tab; on success writes the lines into the component and marks the worksheet.
  bool SaveVisual();
  QStringList VisualLines() const;
  bool ItemDialog(visual::TVisualGroup& iGroup, visual::TVisualItem& iItem, bool iNew) override;
  model::TFrame* Frame() const;

  TVisualScriptTree *TreeViewFields, *TreeViewCommands;
  QTabWidget* TabControlGroups;
  QPlainTextEdit* MemoInfos;
  QPushButton *ButtonOK, *ButtonCancel;
  QMenu *MenuItem, *MenuTab;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void UpdateFields();
  void UpdateCommands();
  void LoadLines(const QStringList& iLines);
  void TabChanged();
  void UpdateMemo();
  void UpdateFieldTexts();
  void DeleteTab();
  void MoveTab(int iTo);
  void FieldNew();
  void FieldFind();
  void FieldDoubleClick(QTreeWidgetItem* iNode);
  bool MemoFocused() const;
  QString Section() const { return "Form\\" + objectName(); }

  model::TInspectorTarget FTarget;
  QPointer<model::TComponent> FObject;
  QString FPropName, FField;
  QSplitter *FSplitter = nullptr, *FSplitterInfos = nullptr;
};

// "Change": the operators of a box's family.
class TEditorVisualChangeForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualChangeForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadItem(client::TVisualItem& iItem);
  void ButtonOKClick();
  QListWidget* ListView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  model::IUserPrompt& FPrompt;
  client::TVisualItem* FItem = nullptr;
};

// "Field": a copy of the editor's field tree and, for the field kinds, the dimension format.
class TEditorVisualFieldForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualFieldForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadField(const QTreeWidget& iTreeView, const QString& iField, bool iVisible, const QString& iFormat);
  void ButtonOKClick();
  QString DialogResultText, DialogResultFormat;
  QTabWidget* TabControl;
  QTreeWidget* TreeViewFields;
  QLineEdit* EditFormat;
  QListWidget* ListViewFormat;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  model::IUserPrompt& FPrompt;
  bool FVisible = true;
};

// "Filter": the worksheet's items and tree filters for a Filter box.
class TEditorVisualFilterForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualFilterForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadFilter(client::TVisualItem& iItem, model::TFrame* iFrame);
  void ButtonOKClick();
  QListWidget* ListView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  model::IUserPrompt& FPrompt;
  client::TVisualItem* FItem = nullptr;
};

// "List": the values of a Case or In box, one a line.
class TEditorVisualListForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorVisualListForm(QWidget* iParent);
  void LoadList(const QString& iCaption, std::vector<std::string>& ioList);
  void ButtonOKClick();
  QPlainTextEdit* Memo;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  std::vector<std::string>* FList = nullptr;
};

// "Find": the tabs whose calculation reads a field.
class TEditorVisualFindForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualFindForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadField(const QString& iField, QTabWidget& iTabControl);
  void ButtonOKClick();
  QListWidget* ListView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  model::IUserPrompt& FPrompt;
  QTabWidget* FTabControl = nullptr;
};

// "Lookup": the table, field, calculation and date offset of a Lookup box and the conditions
// (the component's dimension fields, items and tree sums of a dimension, the worksheet's
// filters) it looks up under.
class TEditorVisualLookupForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualLookupForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  ~TEditorVisualLookupForm() override;
  void LoadLookup(const std::vector<QTreeWidgetItem*>& iItems, client::TVisualItem& iItem, model::TFrame* iFrame);
  void ChooseDimension(const QString& iDimension);
  void ChooseTree(const QString& iTree);
  // The selected node of a tab's tree as a condition; false when nothing was added.
  bool AddNode(QTreeWidget* iTree);
  void DeleteSelected();
  void ButtonOKClick();
  std::vector<client::TLookupRow> Rows() const;
  QString Dimension() const { return FDimension; }
  QString Tree() const { return FTree; }

  QComboBox *EditTable, *EditField, *EditRule;
  QSpinBox* EditDateOffset;
  QWidget* PanelDimensions;
  QTabWidget* TabControlDimensions;
  QTreeWidget *TreeViewFields, *TreeViewItems, *TreeViewTrees, *TreeViewFilters;
  QLineEdit* EditFind;
  QListWidget* ListViewLookups;
  QMenu *MenuDimensions, *MenuConverts, *MenuTrees;
  QLabel* LabelDimension;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  void LoadFields();
  void LoadDimensions();
  void LoadItems();
  void LoadTrees();
  void LoadTreeItems();
  bool DimensionValid() const;
  bool TreeValid() const;
  void AddRow(const client::TLookupRow& iRow);
  model::IUserPrompt& FPrompt;
  client::TVisualItem* FItem = nullptr;
  QString FDimension, FTree;
  QStringList FDimensions, FConverts, FTrees, FFieldNames;
  bool FShown = false;
};

// The inspector's row: opens the editor on the property of the call's target.
bool OpenVisualScriptEditor(const model::TInspectorTarget& iTarget, const QString& iPropName,
                            model::IUserPrompt& iPrompt, QWidget* iParent);

}  // namespace zelq::presenter
