#pragma once
// Conditional Formatting: the active sheet's rules in order, with New, Edit, Delete, Up and
// Down, and beside the list the selected rule: the area it applies to, a cell value compared
// with one or two operands or a formula, and the fill, font colour and bold it gives. Nothing
// reaches the workbook before OK, which checks every rule and applies them all as one change.
//
// User-interface thread only.
#include <vector>

#include "SpreadSheet/SpreadSheetDialogs.h"

class QListWidget;

namespace zelq::sheetview {
class TSheetView;
}

namespace zelq::studio {

class TEditorSpreadSheetConditionalForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetConditionalForm(QWidget* iParent = nullptr);
  // The rules of the view's active sheet; a new rule covers the view's first selected area.
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView);
  void DoOK() override;
  // Replaces the sheet's rules with the checked ones.
  void Apply(TIntSpreadSheet& ioSpreadSheet) const;

  void ButtonNewClick();
  void ButtonEditClick();
  void ButtonDeleteClick();
  void MoveRule(int iBy);

  QListWidget* ListRules;
  QPushButton *ButtonNew, *ButtonEdit, *ButtonDelete, *ButtonUp, *ButtonDown;
  QLineEdit* EditArea;
  QComboBox* EditKind;
  QComboBox* EditOperator;
  QLineEdit* EditFirst;
  QLineEdit* EditSecond;
  QLineEdit* EditFillColor;
  QLineEdit* EditFontColor;
  QCheckBox* EditBold;

private:
  // A rule as typed, checked on OK.
  struct TDraft {
    QString Area;
    int Kind = 0;      // 0: cell value, 1: formula
    int Operator = 0;  // the engine's order of operators
    QString First, Second;
    QString Fill, Font;  // "#rrggbb", empty for none
    bool Bold = false;
  };
  QString Caption(const TDraft& iDraft) const;
  void ShowRule();
  void Enable();
  void StoreRule();
  void Refill(int iCurrent);

  TIntSpreadSheet* FSpreadSheet = nullptr;
  int FSheet = 0;
  QString FSelection;
  std::vector<TDraft> FDrafts;
  std::vector<sheet::TConditionalRule> FRules;  // made by DoOK
  bool FShowing = false;
};

}  // namespace zelq::studio
