#pragma once
// The flow chart's modal editor TEditorFlowChartForm ("Flowchart"): the objects tree on the
// left (boxes and the four kinds of arrow, dropped on the drawing), the bar of commands and the
// working copy (a second flow chart with Editor set) on the right, OK and Cancel below. Only OK
// writes the copy back, as one edit of the worksheet. The plain box dialog TEditorFlowItemForm
// ("Item": caption, colour, worksheet) edits one box on a double click.
//
// User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "FlowChart/FlowChart.h"

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QTabWidget;
class QTableWidget;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace zelq::studio {

class TEditorFlowChartForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorFlowChartForm(QWidget* iParent = nullptr);
  void LoadFlowChart(TIntFlowChart& iSource);
  // Adds the object kind focused in the objects tree at (iX, iY) of the working copy.
  void AddObject(int iX, int iY);

  TIntFlowChart* WorkingCopy() const { return FFlowChart; }
  TFlowChartView* ChartView() const { return FView; }
  // The caption of a new box; false: none (the box stays without). The one-line text dialog
  // unless a test says otherwise.
  std::function<bool(QString&)> AskCaption;
  // A box's dialog on a double click; its result (the dialog's unless a test says otherwise).
  std::function<int(QDialog&)> ShowDialog;
  // The server file dialog of the box dialogs' worksheet button (the program's): false when
  // cancelled, else the chosen path, empty after "None".
  std::function<bool(QString&)> AskFile;
  // The named command of the bar or the pop-up ("MenuEditCopy", "MenuAlignmentCenter" ...).
  QAction* Action(const QString& iName) const;
  // Opens the box dialog on box iBox.
  void EditItem(int iBox);

  QWidget* PanelLeft;
  QToolBar* BarObjects;
  QTreeWidget* TreeObjects;
  QToolBar* BarFlowChart;
  QMenu* PopupMenu;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

protected:
  void keyPressEvent(QKeyEvent* iEvent) override;
  void done(int iResult) override;

private:
  void ButtonOKClick();
  // A command on the working copy's diagram, then a repaint.
  void Edit(const std::function<void(flow::TFlowDiagram&)>& iChange);
  QAction* AddAction(QMenu* iMenu, const QString& iName, const QString& iCaption, const std::function<void()>& iDo,
                     const QKeySequence& iKey = {});
  void BuildBar();
  void LoadSettings();
  void SaveSettings() const;
  QPointer<TIntFlowChart> FSource;
  TIntFlowChart* FFlowChart = nullptr;
  TFlowChartView* FView = nullptr;
  QSplitter* FSplitter = nullptr;
  QAction* FGridVisible = nullptr;
  QAction* FGridAutomatic = nullptr;
};

class TEditorFlowItemForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorFlowItemForm(QWidget* iParent = nullptr);
  void LoadFlowItem(flow::TFlowBox& iFlowItem);
  // Where the ellipsis button asks for a worksheet: false, or the chosen path (empty: none).
  std::function<bool(QString&)> AskFile;
  QLineEdit* EditCaption;
  QComboBox* EditColor;
  QLineEdit* EditFileName;
  QPushButton* ButtonFileName;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

private:
  void ButtonOKClick();
  flow::TFlowBox* FFlowItem = nullptr;
};

// The bound box dialog TEditorFlowItemDirectForm ("Item"): the plain box's caption, worksheet
// and colour, the binding (data component, function, field, format, filters) and the
// condition colours. The field list and the filter grid follow the chosen component.
class TEditorFlowItemDirectForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorFlowItemDirectForm(QWidget* iParent = nullptr);
  // iFlowChart: the chart whose worksheet holds the data components.
  void LoadFlowItem(flow::TFlowBox& iFlowItem, TIntFlowChart& iFlowChart);
  std::function<bool(QString&)> AskFile;
  QTabWidget* PageControl;
  QLineEdit* EditCaption;
  QLineEdit* EditFileName;
  QPushButton* ButtonFileName;
  QComboBox* EditColor;
  QComboBox* EditObject;
  QComboBox* EditFunction;
  QComboBox* EditField;
  QComboBox* EditFormat;
  QTableWidget* GridFiltersView;
  QComboBox* EditGreaterColor;
  QDoubleSpinBox* EditGreaterValue;
  QComboBox* EditLowerColor;
  QDoubleSpinBox* EditLowerValue;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

private:
  void ButtonOKClick();
  // The field list (keeping iField when offered, else the first) and, unless iFieldsOnly, the
  // filter grid from iFilters.
  void Rebuild(const QString& iField, const QStringList& iFilters, bool iFieldsOnly);
  QStringList GridFilters() const;
  const model::IDirectValueSource* Source() const;
  flow::TFlowBox* FFlowItem = nullptr;
  QPointer<TIntFlowChart> FFlowChart;
  bool FLoading = false;
};

// The colours of the box dialogs' colour boxes, in their order.
const std::vector<client::TMainColor>& FlowColorChoices();

// Shows the editor of iChart modally; iAskFile: the program's server file dialog.
void OpenFlowChartEditor(TIntFlowChart& iChart, QWidget* iParent, std::function<bool(QString&)> iAskFile = {});

}  // namespace zelq::studio
