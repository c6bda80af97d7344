#pragma once
// The format text editor's dialogs for its tables: the table of contents' options ("Edit Table
// of Contents": the outline levels shown, page numbers and where they stand). Each loads what it
// edits and after OK hands back the designer's choice for the editor to apply as one step of the
// document's undo; Cancel changes nothing. Tests set the controls and read the results without
// showing anything. User-interface thread only.
#include <QDialog>

#include "zelq/richtext/RichFields.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace zelq::studio {

class TRichEditTocForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditTocForm(QWidget* iParent = nullptr);
  void LoadOptions(const richtext::TTocOptions& iOptions);
  richtext::TTocOptions Options() const;

  QSpinBox* EditLevels;
  QCheckBox* CheckPageNumbers;
  QCheckBox* CheckRightAlign;
  QPushButton *ButtonOK, *ButtonCancel;
};

}  // namespace zelq::studio
