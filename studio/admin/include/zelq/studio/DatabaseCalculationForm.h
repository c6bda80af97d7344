#pragma once
// The calculation window TDatabaseCalculationForm (a new calculation, or an existing one's name
// and captions; its copy is the frame's TDatabaseCopyCalculationForm) and the calculation
// dimensions editor TDatabaseCalculationFiltersForm: the database's dimensions at the left, the
// calculation's list at the right (added by double click or drag, deleted, moved with every
// moved row kept selected, "Needed" and "Unique" ticked), sent as one list on OK. A list that
// could not be loaded keeps OK off. User-interface thread only.
#include <QDialog>
#include <QTableWidget>

#include "zelq/client/CalculationLines.h"
#include "zelq/studio/DatabaseNamedForm.h"

class QSplitter;
class QToolBar;

namespace zelq::studio {

class TDatabaseCalculationForm : public TDatabaseNamedForm {
  Q_OBJECT
public:
  explicit TDatabaseCalculationForm(QWidget* iParent = nullptr) : TDatabaseNamedForm(nkCalculation, iParent) {}
  void LoadNewCalculation() { LoadNew({}); }
  void LoadEditCalculation(const QString& iCalculation) { LoadEdit({}, iCalculation); }
};

// A grid of dimension names that drags its selected names (the left one) or takes the drags of
// its source (the right one).
class TDimensionsGrid : public QTableWidget {
  Q_OBJECT
public:
  using QTableWidget::QTableWidget;
  // The grid whose drags this one takes; null: it takes none.
  QTableWidget* DragSource = nullptr;
  std::function<void()> Dropped;

protected:
  QMimeData* mimeData(const QList<QTableWidgetItem*>& iItems) const override;
  QStringList mimeTypes() const override;
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;

private:
  bool Takes(const QDropEvent& iEvent) const;
};

class TDatabaseCalculationFiltersForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseCalculationFiltersForm(QWidget* iParent = nullptr);
  void LoadCalculation(const QString& iCalculation);
  // The right grid's rows top to bottom.
  std::vector<client::TCalculationDimension> Rows() const;

  // Adds the left grid's selected dimensions (a double click, a drop).
  void AddSelected();
  void MenuDeleteClick();
  void MenuUpClick() { Move(true); }
  void MenuDownClick() { Move(false); }
  void ButtonOKClick();
  void ButtonCancelClick() { reject(); }

  TDimensionsGrid *GridDimensionsView, *GridCalculationView;
  QSplitter* SplitterDimensions;
  QToolBar* BarCalculation;
  QAction *MenuDelete, *MenuUp, *MenuDown, *MenuPopupDelete;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseCalculationFiltersForm"; }
  void Show(const std::vector<client::TCalculationDimension>& iRows);
  void Move(bool iUp);
  QString FCalculation;
  QStringList FDimensions;
};

// Installs every calculation window in the opener table: "DatabaseCalculationForm.
// LoadNewCalculation", ".LoadEditCalculation" (the name), "DatabaseCalculationFiltersForm.
// LoadCalculation" (the name), the run window's, the steps' and the step filters' rows.
void InstallCalculationWindows();

}  // namespace zelq::studio
