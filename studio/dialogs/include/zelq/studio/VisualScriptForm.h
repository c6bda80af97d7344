#pragma once
// The visual formula editor ("Visual Script"): the formula of a table or of a step of a
// calculation drawn as one page a target field, each page a canvas of boxes and wires. The
// server computes the formulas; the editor reads them (SHOW TABLE VISUAL, SHOW STEP VISUAL), its
// fields (SHOW TABLE FIELDS) and its box catalogue (SHOW VISUAL COMMANDS) and writes them back
// (SET TABLE VISUAL, SET STEP VISUAL) after checking every page. A load that failed leaves OK
// and Save off: a formula sent without the pages that did not load would wipe them on the
// server. Also the dialogs of its boxes. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "zelq/client/VisualFormula.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/studio/GroupsForm.h"
#include "zelq/visual/VisualEditor.h"
#include "zelq/visual/VisualGroup.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace zelq::studio {

enum TVisualFormulaKind { vkTable, vkStep, vkComponent };

// A tree whose rows drag as visual rows (kVisualRowMime): the field tree's rows but headers, the
// command tree's catalogue rows.
class TVisualTree : public QTreeWidget {
  Q_OBJECT
public:
  TVisualTree(const QString& iName, bool iCommands, QWidget* iParent);

protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& iItems) const override;
  QStringList mimeTypes() const override;

private:
  bool FCommands;
};

class TEditorVisualScriptForm : public visual::TVisualEditorBase {
  Q_OBJECT
public:
  // Field tree columns.
  enum { cSort, cKind, cField, cInfos };
  TEditorVisualScriptForm(model::IUserPrompt& iPrompt, TGroupsServer iServer, QWidget* iParent);
  ~TEditorVisualScriptForm() override;

  void LoadTable(const QString& iTable);
  void LoadStep(const QString& iCalculation, const QString& iStep, const QString& iTable);
  // The VisualScript lines iPropName of a worksheet component (iTarget: the component, or the
  // column, series or item of one), written back through the worksheet's edit API; iField: the
  // page activated after loading (the column's caption).
  void LoadComponent(const model::TInspectorTarget& iTarget, const QString& iPropName, const QString& iField);

  visual::TVisualGroup* AddGroupPage(const QString& iField);
  int PageCount() const override;
  visual::TVisualGroup* ActiveGroup() const override;
  visual::TVisualGroup* Group(int iPage) const override;
  void LoadVisualLines(const QStringList& iLines);
  bool CheckVisualScript();
  QStringList VisualScriptLines() const;
  bool SaveVisualScript();
  // The dialog of a box (iNew: just dropped); true when the box changed.
  bool ItemDialog(visual::TVisualGroup& iGroup, visual::TVisualItem& iItem, bool iNew) override;
  int LookupIndex() const { return cField; }
  bool Loaded() const { return FLoaded; }

  QToolBar *BarFields, *BarGroups, *BarCommands;
  TVisualTree *TreeFields, *TreeCommands;
  QTabWidget* PageControlGroups;
  QPlainTextEdit* MemoInfos;
  QComboBox* EditCopy;
  QLabel* LabelStatus;
  QPushButton *ButtonOK, *ButtonCancel;
  QMenu* MenuCanvas;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void LoadFieldTree(const QString& iTable);
  void AddFieldRow(const QString& iName, const QString& iKind, int iIndex);
  void AddVariables();
  void LoadCommands(const QString& iFilter);
  bool LoadFormula(const QString& iTable, bool iCopy);
  void PageChanged();
  void RefreshInfos();
  void DeletePage(int iIndex);
  void MoveTab(int iTo);
  void CopyFrom(int iIndex);
  void FieldNew();
  void FieldFind();
  void FieldDoubleClick(QTreeWidgetItem* iItem);
  void NotLoaded();
  // The worksheet's items and tree filters a component's Filter and Lookup boxes offer (name,
  // reference, kind); none for table and step formulas.
  std::vector<std::array<QString, 3>> WorksheetFilters() const;
  bool MemoFocused() const;
  // Every page (iAll) or the active one in the print preview, landscape, one page each.
  void PrintPages(bool iAll);
  bool Run(client::TCommand& ioCommand, const std::vector<std::string>& iLines);
  QString Section() const { return "Form\\" + objectName(); }

  TGroupsServer FServer;
  TVisualFormulaKind FKind = vkTable;
  QString FTable, FCalculation, FStep;
  model::TInspectorTarget FTarget;
  QPointer<model::TComponent> FComponent;
  QString FPropName, FField;
  bool FLoaded = true;
  QAction* FSave = nullptr;
  class QSplitter *FSplitter = nullptr, *FSplitterInfos = nullptr;
};

// The change dialog: the operators of a box's family.
class TEditorVisualChangeForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualChangeForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadItem(client::TVisualItem& iItem);
  void ButtonOKClick();
  QTreeWidget* GridFunctionsView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  model::IUserPrompt& FPrompt;
  client::TVisualItem* FItem = nullptr;
};

// The field dialog: a copy of the editor's field tree and, for a Field box, its format.
class TEditorVisualFieldForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualFieldForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadField(const QTreeWidget& iFields, const QString& iField, const QString& iFormat, bool iVisible);
  void ButtonOKClick();
  QString ResultText, ResultFormat;
  QTabWidget* PageControl;
  QTreeWidget* TreeFields;
  class QLineEdit* EditFormat;
  class QListWidget* ListFormats;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  model::IUserPrompt& FPrompt;
};

// The list dialog of a Case or In box: one value a line.
class TEditorVisualListForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorVisualListForm(QWidget* iParent);
  void LoadList(const QString& iCaption, std::vector<std::string>& ioList);
  void ButtonOKClick();
  QPlainTextEdit* MemoItems;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  std::vector<std::string>* FList = nullptr;
};

// The filter dialog: the worksheet's item and tree filters (none for table and step formulas).
class TEditorVisualFilterForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualFilterForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadFilter(client::TVisualItem& iItem, const std::vector<std::array<QString, 3>>& iFilters);
  void ButtonOKClick();
  QTreeWidget* GridFiltersView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  model::IUserPrompt& FPrompt;
  client::TVisualItem* FItem = nullptr;
};

// The find dialog: the calculations that read a field.
class TEditorVisualFindForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualFindForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadField(const QString& iField, QTabWidget& iPages);
  void ButtonOKClick();
  QTreeWidget* GridFieldsView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  model::IUserPrompt& FPrompt;
  QTabWidget* FPageControl = nullptr;
};

// The lookup dialog of a Lookup box: the table, field, calculation and date offset looked up and
// the conditions (fields of the formula's table, items and tree sums of a dimension, the
// worksheet's filters) the lookup is made under.
class TEditorVisualLookupForm : public QDialog {
  Q_OBJECT
public:
  TEditorVisualLookupForm(model::IUserPrompt& iPrompt, TGroupsServer iServer, QWidget* iParent);
  // iLookupFields: the dimension fields of the formula's table; iFilters: the worksheet's filters
  // (none for table and step formulas: no "Filters" page).
  void LoadLookup(const QStringList& iLookupFields, client::TVisualItem& iItem,
                  const std::vector<std::array<QString, 3>>& iFilters = {}, bool iComponent = false);
  void SetDimension(const QString& iDimension);
  void SetTree(const QString& iTree);
  // The selected rows of the page's list added as conditions, each once.
  void AddFromPage();
  void DeleteRows();
  void ButtonOKClick();
  std::vector<client::TLookupRow> Rows() const;
  QStringList Dimensions() const { return FDimensions; }

  QComboBox *EditTable, *EditField, *EditRule, *EditMaxRecords;
  class QSpinBox* EditDateOffset;
  class QLineEdit* EditFind;
  QTreeWidget* GridLookupsView;
  QTabWidget* PageControlDimensions;
  QTreeWidget *GridFieldsView, *GridItemsView, *TreeItems, *GridFiltersView;
  QMenu *MenuDimensions, *MenuConverts, *MenuTrees;
  QLabel* LabelDimension;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  void LoadFields();
  void LoadDimensionLists();
  void RefreshItems();
  void RefreshTrees();
  void RefreshTreeRows();
  bool DimensionValid() const;
  void AddRow(const client::TLookupRow& iRow);
  model::IUserPrompt& FPrompt;
  TGroupsServer FServer;
  client::TVisualItem* FItem = nullptr;
  QString FDimension, FTree;
  QStringList FDimensions, FConverts, FTrees;
  bool FLoading = false;
};

// The opener rows "EditorVisualScriptForm.LoadTable" {table} and ".LoadStep" {calculation,
// step, table}, over the program's server (GroupsServer) and prompt.
void InstallVisualScriptWindows(model::IUserPrompt& iPrompt);
// The inspector's VisualScript rows: the editor on the property iPropName of the target, modally;
// true when the lines changed.
bool OpenVisualScriptEditor(const model::TInspectorTarget& iTarget, const QString& iPropName,
                            model::IUserPrompt& iPrompt, QWidget* iParent);

}  // namespace zelq::studio
