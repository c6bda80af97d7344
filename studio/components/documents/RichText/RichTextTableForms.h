#pragma once
// The format text editor's dialogs for its tables: the table of contents' options ("Edit Table
// of Contents": the outline levels shown, page numbers and where they stand) and the gallery of
// table styles ("Style" of the table menu). Each loads what it
// edits and after OK hands back the designer's choice for the editor to apply as one step of the
// document's undo; Cancel changes nothing. Tests set the controls and read the results without
// showing anything. User-interface thread only.
#include <QDialog>
#include <vector>

#include "zelq/richtext/RichFields.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTextTable;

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

// A table style is nothing stored of its own: applying it gives the cells their sides and fills
// and the first row's text its weight, so a file keeps the look as the cells' formats.
enum TTableStyleLines { tlNone, tlAll, tlRows };  // tlRows: the outside and a line between rows
struct TTableStyle {
  const char* Name;  // the gallery's entry: its caption, untranslated
  TTableStyleLines Lines;
  const char* HeaderFill;  // "#RRGGBB", or nullptr for none; so the bands
  bool HeaderBold;
  const char* BandFill;  // every second row after the first
};
const std::vector<TTableStyle>& TableStyles();
// Restyles the whole table as one step of its document's undo.
void ApplyTableStyle(QTextTable& ioTable, const TTableStyle& iStyle);

class TRichEditTableStyleForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditTableStyleForm(QWidget* iParent = nullptr);
  // The chosen row of TableStyles(), -1 for none.
  int Style() const;
  void SetStyle(int iIndex);

  QListWidget* ListStyles;
  QPushButton *ButtonOK, *ButtonCancel;
};

}  // namespace zelq::studio
