#pragma once
// The customize window TWinCustomizeForm ("Customize") of the studio's data views: its
// Dimensions page switches the dimension columns (or rows, or a chart's label items) that the view offers
// (CustomizeDialog) on and off, at most one at a time unless the view's MultiCustomize allows several; its Fields page
// exchanges the server field of a number or text column for another field of the table's of that kind. The view changes
// only on OK: it is disconnected, every changed switch and field goes through the column's own setters (a caption that
// was its field follows the new field), the worksheet is marked modified, and the view reconnects when it was active.
// The Chart page is the spark grid's and stays hidden for the others; a tree's dimension is its tree, so it has no
// Dimensions page and its fixed column is no field. The window keeps its place, its grids' columns and its page in the
// settings. User-interface thread only; the table's fields are looked up once, when it is loaded.
#include <QDialog>

#include "zelq/client/Session.h"
#include "zelq/studio/DataView.h"

class QTabWidget;
class QTableWidget;
class QPushButton;
class QStatusBar;

namespace zelq::studio {

class TWinCustomizeForm : public QDialog {
  Q_OBJECT
public:
  TWinCustomizeForm(client::IRequestRunner* iRunner, client::TConnection* iConnection, QWidget* iParent);
  void LoadCustomize(TDataView* iView);
  // The focused Dimensions row's switch inverted (the others off without MultiCustomize).
  void ChangeDimensions(int iRow);
  // A field chosen for a Fields row; false for a field the table does not offer for its kind.
  bool ChooseField(int iRow, const QString& iField);
  // The changes into the view, which reconnects when it was active; the window closes.
  void DoOK();
  bool MultiCustomize() const { return FMulti; }

  QTabWidget* PageControl;
  QWidget *TabDimensions, *TabChart, *TabFields;
  QTableWidget *GridDimensionsView, *GridChartView, *GridFieldsView;
  QStatusBar* StatusBar;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  struct TDimensionRow {
    int Index;
    bool Active;
    QString Caption;
    bool Label = false;  // an item of the view's Labels, not a column
  };
  struct TFieldRow {
    int Index;
    bool Number;
    QString Caption, Field;
  };
  void ShowRows();
  client::IRequestRunner* FRunner;
  client::TConnection* FConnection;
  QPointer<TDataView> FView;
  bool FMulti = true;
  QStringList FDoubles, FStrings;
  std::vector<TDimensionRow> FDimensions;
  std::vector<TFieldRow> FFields;
};

}  // namespace zelq::studio
