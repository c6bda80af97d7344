#pragma once
// The two dialogs of the tree items editor that change its tree in the studio and send nothing:
// TDatabaseTreeSumForm makes a sum (under the focused sum, beside the focused item, or on the top
// level) or changes the focused sum's name, captions, factor and invisible flag, refusing an
// empty name and one another sum has; TDatabaseTreeItemForm changes the focused item node's
// factor and invisible flag. User-interface thread only.
#include <QCheckBox>
#include <QDoubleSpinBox>

#include "zelq/studio/AdminFrame.h"

class QLabel;

namespace zelq::studio {

class TTreeItemsModel;

// A factor box: real values without practical bounds, four decimals, "." or the user's separator.
QDoubleSpinBox* FactorBox(const QString& iName, QWidget* iParent);

class TDatabaseTreeSumForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseTreeSumForm(QWidget* iParent = nullptr);
  // A new sum near iFocused (-1: none, the top level ticked).
  void LoadNewSum(TTreeItemsModel& ioTree, int iFocused);
  // The focused sum iFocused.
  void LoadEditSum(TTreeItemsModel& ioTree, int iFocused);
  // The node made or changed, after OK.
  int Node() const { return FNode; }

  QLineEdit* EditSum;
  QList<QLineEdit*> EditCaptions;  // EditCaption1 … EditCaption10, in two columns
  QDoubleSpinBox* EditFactor;
  QCheckBox *EditInvisible, *EditTop;
  QLabel* LabelTop;

protected:
  void Confirm() override;
  client::TLines Request() override { return {}; }
  std::string ResultField() const override { return {}; }

private:
  TTreeItemsModel* FTree = nullptr;
  int FFocused = -1, FNode = -1;
  bool FNew = true;
};

class TDatabaseTreeItemForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseTreeItemForm(QWidget* iParent = nullptr);
  void LoadItem(TTreeItemsModel& ioTree, int iFocused);

  QDoubleSpinBox* EditFactor;
  QCheckBox* EditInvisible;

protected:
  void Confirm() override;
  client::TLines Request() override { return {}; }
  std::string ResultField() const override { return {}; }

private:
  TTreeItemsModel* FTree = nullptr;
  int FFocused = -1;
};

}  // namespace zelq::studio
