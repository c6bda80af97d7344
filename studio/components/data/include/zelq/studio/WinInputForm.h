#pragma once
// The record input window TWinInputForm ("Input: <table>") of the data components: one record
// of a server table, chosen by one item per dimension (a single-item button each, six to a row),
// its numeric and text fields read with SHOW RECORDS and each changed value written at once with
// SET RECORD. The window ends with OK when a value was written (the component then reconnects),
// else with Cancel. A numeric entry that is no number is refused with "Invalid number." and sends
// nothing ("," reads as "."; an empty entry writes 0). Its place, the dimension panel's height,
// the record grid's widths and the decimal places are kept under "Form\WinInputForm".
// User-interface thread only; its requests block it while they run.
#include <QDialog>
#include <functional>
#include <vector>

#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

class QComboBox;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QToolBar;

namespace zelq::model {
class TComponent;
}

namespace zelq::studio {

class TIntItemFilter;

// What the component hands over of its record: the item ("<name>" or "<name>=<caption>", empty
// for none) of a dimension in the record, and whether it shows a field at all.
struct TRecordSource {
  std::function<QString(const QString& iDimension)> Item;
  std::function<bool(const QString& iField)> Shows;
};

class TWinInputForm : public QDialog {
  Q_OBJECT
public:
  TWinInputForm(model::IUserPrompt& iPrompt, client::IRequestRunner* iRunner, client::TConnection* iConnection,
                QWidget* iParent);
  // The table's fields looked up, a button per dimension with the record's item, a row per
  // shown numeric and text field, and the record read.
  void LoadTable(model::TComponent* iComponent, const QString& iTable, TRecordSource iSource);
  // Reads the record again once every dimension has an item (the grid is disabled before).
  void UpdateRecord();
  // A value typed into a row: false when it was refused (nothing sent).
  bool SetValue(int iRow, const QString& iText);
  // An entry of "Decimal Places" by its index (0, 1, 2, 4, 6, 8).
  void ChooseDecimalPlaces(int iIndex);
  bool Modified() const { return FModified; }
  // "#,##0" for 0 places, else "#,##0." and as many zeros.
  static QString NumberFormat(int iPlaces);

  QWidget *PanelDimensions, *PanelRecord;
  QSplitter* SplitterRecord;
  QToolBar* BarInput;
  QAction* MenuRefresh;
  QComboBox* MenuInputDecimalPlaces;
  QTableWidget* GridRecord;
  QStatusBar* StatusBar;
  QPushButton* ButtonClose;
  std::vector<TIntItemFilter*> Filters;

protected:
  void done(int iResult) override;

private:
  void ShowValues();
  bool Run(std::vector<std::string> iLines, client::TCommand& oCommand);
  model::IUserPrompt& FPrompt;
  client::IRequestRunner* FRunner;
  client::TConnection* FConnection;
  model::TComponent* FComponent = nullptr;
  QString FTable;
  QStringList FDimensions, FDoubles, FStrings;
  // The rows: field, numeric, value (invalid: Null).
  struct TRow {
    QString Field;
    bool Number = false;
    QVariant Value;
  };
  std::vector<TRow> FRows;
  bool FModified = false;
  bool FShowing = false;
};

}  // namespace zelq::studio
