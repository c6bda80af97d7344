#pragma once
// The modify window TDataModifyForm ("Modify"): every record of a table under its caller's
// items filters changed at once (UPDATE RECORDS), a grid row a field saying what happens to it:
// a new value, a factor, a percent, a target value, an equal distribution or a copy of another
// field. From it the percent dialog sets the percent rows by sliders and the sums window shows
// the sums under the filters. Modal; it ends with OK once a change went through. The caller's
// lists and filters are not owned and must outlive it. User-interface thread only.
#include <QDialog>
#include <vector>

#include "zelq/client/PreviewLines.h"
#include "zelq/studio/DataFilters.h"
#include "zelq/studio/ToolConsoleForm.h"

class QTableWidget;
class QToolBar;
class QPushButton;

namespace zelq::model {
class TItemsFilter;
}

namespace zelq::studio {

class TDataModifyForm : public QDialog {
  Q_OBJECT
public:
  enum TColumn { gcField, gcKind, gcModify, gcValue };
  TDataModifyForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TDataModifyForm() override;

  void LoadTable(const QString& iTable, const QStringList& iDimensions, const QStringList& iConverts,
                 const QStringList& iDoubles, const QStringList& iStrings,
                 const std::vector<model::TItemsFilter*>& iFilters);
  // A row's choice ("Modify" column) by its kind; its value is reset as the choice says.
  void SetModify(int iRow, client::TModifyKind iKind);
  client::TModifyKind Modify(int iRow) const;
  // The value cell's text (a number or a text; the chosen field of a copy).
  QString Value(int iRow) const;
  void SetValue(int iRow, const QString& iText);
  bool Modified() const { return FModified; }

  // The lines the rows make; empty (after telling why) without table or without a row that
  // does something.
  client::TLines BuildRequest();
  void MenuModifyClick();
  void MenuShowCommandClick();
  void MenuPercentClick();
  void MenuSumsClick();
  // In place of the modal loops of the dialogs it opens (tests).
  std::function<int(QDialog&)> ShowDialog;

  QToolBar* BarModify = nullptr;
  QAction *MenuPercent = nullptr, *MenuSums = nullptr, *MenuShowCommand = nullptr;
  QTableWidget* GridFieldsView = nullptr;
  QPushButton *ButtonModify = nullptr, *ButtonClose = nullptr;

protected:
  void done(int iResult) override;

private:
  int Exec(QDialog& iDialog);
  bool NumberRow(int iRow) const { return iRow < FDoubles.size(); }
  TToolHost FHost;
  bool FModified = false;
  QString FTable;
  QStringList FDimensions, FConverts, FDoubles, FStrings;
  std::vector<model::TItemsFilter*> FFilters;
};

}  // namespace zelq::studio
