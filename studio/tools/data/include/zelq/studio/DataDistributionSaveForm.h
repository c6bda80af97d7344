#pragma once
// The dialog TDataDistributionSaveForm ("Save Distribution"): the item values of the
// distribution window's last reply as the factors of a distribution of the dimension, deleted,
// moved and rescaled by the user, then sent with SET DISTRIBUTION ITEMS, which creates the
// distribution when it does not exist. The dialog stays open while the server refuses. Modal;
// the reply's table is not owned. User-interface thread only.
#include <QDialog>
#include <memory>
#include <vector>

#include "zelq/client/DistributionLines.h"
#include "zelq/studio/ToolConsoleForm.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolBar;

namespace zelq::studio {

class TDataDistributionSaveForm : public QDialog {
  Q_OBJECT
public:
  TDataDistributionSaveForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TDataDistributionSaveForm() override;

  void LoadDistribution(const QString& iDimension, const QString& iField, const client::TCommandTable& iTable);

  const std::vector<client::TDistributionRow>& Rows() const { return FRows; }
  // The rows of the grid that are selected, ascending; the focused one.
  std::vector<int> SelectedRows() const;
  int FocusedRow() const;
  void SelectRows(const std::vector<int>& iRows, int iFocused);

  void MenuDistributionDeleteClick();
  void MenuDistributionSumClick();
  void MenuDistributionUpClick() { MoveRows(true); }
  void MenuDistributionDownClick() { MoveRows(false); }
  // OK: refused with a message without rows or with factors adding up to 0; the dialog closes
  // when the server took the distribution.
  bool ButtonOKClick();
  // The number dialog of Sum; tests answer it (false: cancelled).
  std::function<bool(const QString& iCaption, double& ioNumber)> AskNumber;

  widgets::TBandedView* GridDistributionView = nullptr;
  QLineEdit* EditDistribution = nullptr;
  QSpinBox* EditOffset = nullptr;
  QToolBar* BarDistribution = nullptr;
  QAction *MenuDistributionDelete = nullptr, *MenuDistributionSum = nullptr, *MenuDistributionUp = nullptr,
          *MenuDistributionDown = nullptr, *MenuPopupDelete = nullptr;
  QMenu* PopupDistribution = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void ShowRows(const std::vector<int>& iSelected, int iFocused);
  void MoveRows(bool iUp);
  bool CommitFactor(int iRecord, const QString& iText);
  TToolHost FHost;
  QString FDimension, FField;
  std::vector<client::TDistributionRow> FRows;
  std::shared_ptr<client::TCommandTable> FTable;
  bool FClosed = false;
};

}  // namespace zelq::studio
