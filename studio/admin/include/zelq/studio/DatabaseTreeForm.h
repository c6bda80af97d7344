#pragma once
// The tree window TDatabaseTreeForm: makes a tree of a dimension or changes one, with its name,
// its ten captions and whether the server adds the dimension's new items to it. On OK the tree's
// name as the server wrote it is in DialogResultText; a tree that could not be loaded is not
// sent back half empty (OK stays off). User-interface thread only.
#include <QCheckBox>

#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

class TDatabaseTreeForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseTreeForm(QWidget* iParent = nullptr);
  void LoadNewTree(const QString& iDimension);
  void LoadEditTree(const QString& iDimension, const QString& iTree);

  QLineEdit* EditTree;
  QList<QLineEdit*> EditCaptions;  // EditCaption1 … EditCaption10, in two columns
  QCheckBox* EditAddNewItems;

protected:
  client::TLines Request() override;
  std::string ResultField() const override { return "Tree"; }

private:
  QString FDimension, FTree;
  bool FNew = true;
};

// The tree list window's row (TDatabaseTreesForm), and the tree windows installed in the opener
// table: "DatabaseTreesForm.LoadDimension", "DatabaseTreeForm.LoadNewTree" (dimension) and
// "DatabaseTreeForm.LoadEditTree" (dimension, tree).
struct TListWindowRow;
TListWindowRow TreesWindowRow();
void InstallTreeWindows();

}  // namespace zelq::studio
