#pragma once
// The subtree window TDatabaseSubtreeForm: makes a subtree of a dimension's tree or changes its
// name and ten captions; on OK the subtree's name as the server wrote it is in
// DialogResultText. A subtree that could not be loaded keeps OK off. User-interface thread only.
#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

class TDatabaseSubtreeForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseSubtreeForm(QWidget* iParent = nullptr);
  void LoadNewSubtree(const QString& iDimension, const QString& iTree);
  void LoadEditSubtree(const QString& iDimension, const QString& iTree, const QString& iSubtree);

  QLineEdit* EditSubtree;
  QList<QLineEdit*> EditCaptions;  // EditCaption1 … EditCaption10

protected:
  client::TLines Request() override;
  std::string ResultField() const override { return "Subtree"; }

private:
  QString FDimension, FTree, FSubtree;
  bool FNew = true;
};

// The subtree list window's row (TDatabaseSubtreesForm), and the subtree windows in the opener
// table: "DatabaseSubtreesForm.LoadTree" (dimension, tree), "DatabaseSubtreeForm.LoadNewSubtree"
// (dimension, tree) and "DatabaseSubtreeForm.LoadEditSubtree" (dimension, tree, subtree).
struct TListWindowRow;
TListWindowRow SubtreesWindowRow();
void InstallSubtreeWindows();

}  // namespace zelq::studio
