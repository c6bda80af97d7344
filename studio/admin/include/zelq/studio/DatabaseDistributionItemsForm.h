#pragma once
// The items of one distribution TDatabaseDistributionItemsForm: the dimension's items on the
// left (found by text, limited in number, made new), the distribution's items with their
// factors on the right in the distribution's order, added by double click, Enter or drag,
// edited, deleted, moved, rescaled to a chosen sum and exported; OK sends the whole list in one
// request that replaces the distribution's items. Nothing reaches the server before OK. A user
// who may not write the dimension sees one button that closes. And the factor window
// TDatabaseDistributionItemForm of one row. User-interface thread only.
#include <QDialog>
#include <functional>

#include "zelq/studio/AdminFrame.h"

class QComboBox;
class QDoubleSpinBox;
class QSplitter;

namespace zelq::studio {

class TDatabaseDistributionItemsForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseDistributionItemsForm(QWidget* iParent = nullptr);
  // The caption and the caption columns, the dimension's rights, the items, the distribution.
  void LoadDistribution(const QString& iDimension, const QString& iDistribution);
  // Reloads the items, keeping iKeep (else the focused item) focused; false when it failed.
  bool LoadItems(const QString& iKeep = {});
  TAdminGrid& Items() const { return *FItems; }
  widgets::TBandedView* GridDistributionView;
  // The distribution's rows in order: item and factor.
  int RowCount() const;
  QString RowItem(int iRow) const;
  double RowFactor(int iRow) const;
  // The rows' factors (read-only windows too) and their sum as the footer shows it.
  QString FooterText() const;
  bool ReadOnly() const { return FReadOnly; }

  // The items grid's selection added at the end (a double click, Enter, a drop).
  void AddSelectedItems();
  void MenuItemsNewClick();
  void MenuDistributionEditClick();
  void MenuDistributionDeleteClick();
  void MenuDistributionExportClick();
  void MenuDistributionSumClick();
  void MenuDistributionUpClick() { Move(true); }
  void MenuDistributionDownClick() { Move(false); }
  void ButtonOKClick();
  // The number the rescaling asks for (the caption, the sum proposed); false when cancelled.
  // Null: the number window.
  std::function<bool(const QString& iCaption, double& ioNumber)> AskNumber;

  QSplitter* Splitter;
  QWidget *PanelLeft, *PanelRight;
  QToolBar *BarItems, *BarDistribution;
  QAction *MenuItemsNew, *MenuItemsRefresh, *MenuDistributionEdit, *MenuDistributionDelete, *MenuDistributionExport,
      *MenuDistributionSum, *MenuDistributionUp, *MenuDistributionDown;
  QComboBox* EditMaxRecords;
  QLineEdit* EditFind;
  QMenu* PopupDistribution;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseDistributionItemsForm"; }
  void LoadRights();
  bool LoadRows();
  // The rows shown anew, the given records selected and iFocus focused.
  void ShowRows(const std::vector<int>& iSelected, int iFocus);
  void Move(bool iUp);
  bool CommitFactor(int iRecord, const QString& iText);
  std::vector<double> Factors() const;
  QString FDimension, FDistribution;
  bool FFixed = false, FReadOnly = false;
  QString FPermission;
  TAdminGrid* FItems;
  std::shared_ptr<client::TCommandTable> FRows;
};

// The factor of the focused row of a distribution's grid: OK writes a changed number into it.
class TDatabaseDistributionItemForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseDistributionItemForm(QWidget* iParent = nullptr);
  // The view's focused record and its column iFactor; iWrite puts a new factor into it.
  void LoadItem(widgets::TBandedView& iView, int iFactor, std::function<void(double)> iWrite);
  QDoubleSpinBox* EditFactor;

protected:
  void Confirm() override;
  client::TLines Request() override { return {}; }
  std::string ResultField() const override { return {}; }

private:
  double FShown = 1;
  std::function<void(double)> FWrite;
};

// "DatabaseDistributionItemsForm.LoadDistribution" (dimension, distribution).
void InstallDistributionItemsWindow();

}  // namespace zelq::studio
