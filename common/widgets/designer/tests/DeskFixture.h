#pragma once
// Test support: one design page of either program (tabs with one worksheet, the selection
// attached, a recording design host), driven through the mouse of DesignDesk.h. Which kinds its
// worksheets are made of is the test binary's: it defines DeskFrame, DeskGui and
// DeskFilterPanelSheet, with the shared test kinds or with a program's own.
#include <memory>

#include "DesignDesk.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/GridCells.h"
#include "zelq/designer/GridGeometry.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::designer::test {

using designer::TCellRect;
using model::TComponent;
using model::TFrame;

// A new frame of the program's kinds, the GUI registry that shows them, and the presenter's new
// worksheet (its filter panel beside the grid "GridWorksheet").
std::unique_ptr<TFrame> DeskFrame(bool iPresenter);
const widgets::TGuiRegistry& DeskGui(bool iPresenter);
void DeskFilterPanelSheet(TFrame& ioFrame, int iColumns, int iRows);

// A grid "GridWorksheet" of iColumns x iRows on the frame, with labels at the cells given.
inline void Sheet(TFrame& f, int iColumns, int iRows, const std::vector<std::pair<QString, TCellRect>>& iLabels) {
  const model::TComponentClass& cls = *f.Registry().Find("TIntGrid");
  TComponent* grid = cls.Create(cls, &f);
  grid->SetName("GridWorksheet");
  QVariantList columns, rows, placed;
  for (int c = 0; c < iColumns; ++c) columns << QVariantMap{{"Value", 1.0}};
  for (int r = 0; r < iRows; ++r) rows << QVariantMap{{"Value", 1.0}};
  grid->SetValue("Align", "alClient");
  grid->SetValue("ColumnCollection", columns);
  grid->SetValue("RowCollection", rows);
  const model::TComponentClass& label = *f.Registry().Find("TIntLabel");
  for (const auto& [name, rect] : iLabels) {
    TComponent* l = label.Create(label, grid);
    l->SetName(name);
    l->SetValue("Align", "alClient");
    l->SetValue(label.Find("Caption") ? "Caption" : "Text", name);
    placed = designer::WithCell(placed, name, rect);
  }
  grid->SetValue("ControlCollection", placed);
}

// One design page: tabs with one worksheet, the selection attached, a recording host.
struct TDesk {
  model::TRecordingDesignHost Host;
  QString Clipboard;
  std::vector<QString> Inspected;
  std::unique_ptr<widgets::TWorksheetTabs> Tabs;
  std::unique_ptr<designer::TDesignSelection> Selection;
  bool Presenter;

  explicit TDesk(bool iPresenter, int iColumns = 3, int iRows = 2,
                 const std::vector<std::pair<QString, TCellRect>>& iLabels = {}, bool iFilterPanel = false)
      : Presenter(iPresenter) {
    std::unique_ptr<TFrame> f = DeskFrame(iPresenter);
    if (iFilterPanel)
      DeskFilterPanelSheet(*f, iColumns, iRows);
    else
      Sheet(*f, iColumns, iRows, iLabels);
    Tabs = std::make_unique<widgets::TWorksheetTabs>(nullptr, DeskGui(iPresenter));
    Tabs->AddFrame(std::move(f));
    Tabs->SetDesignMode(true);  // the grids draw their cell lines
    designer::TDesignProgram program;
    program.Presenter = iPresenter;
    program.Host = &Host;
    program.ReadClipboard = [this] { return Clipboard; };
    program.WriteClipboard = [this](const QString& t) { Clipboard = t; };
    program.Inspect = [this](TComponent* c) { Inspected.push_back(c ? c->Name() : QString("(none)")); };
    Selection = std::make_unique<designer::TDesignSelection>(program);
    Selection->Attach(Tabs.get());
    Tabs->resize(600, 400);
    Tabs->show();
    QVERIFY(QTest::qWaitForWindowExposed(Tabs.get()));
    Settle();
  }
  TFrame& Frame() { return *Tabs->FocusedFrame(); }
  widgets::TWorksheetView& View() { return *Selection->Page(); }
  TComponent* C(const QString& iName) { return Frame().FindComponent(iName); }
  QWidget* W(const QString& iName) { return C(iName) ? View().WidgetOf(*C(iName)) : nullptr; }
  TDeskMouse M() { return TDeskMouse(*Selection); }
  void Settle() { M().Settle(); }
  TCellRect Cells(const QString& iName) { return M().CellsOf(iName); }
  QStringList Selected() { return M().Selected(); }
  void Click(const QString& iName, Qt::KeyboardModifiers iModifiers = {}, Qt::MouseButton iButton = Qt::LeftButton) {
    Settle();  // what an edit made is shown on the next loop turn
    QWidget* w = iName.isEmpty() ? View().findChild<QWidget*>("Content") : W(iName);
    QVERIFY2(w, qPrintable(iName));
    const QPoint at = w->rect().center();
    Mouse(w, QEvent::MouseButtonPress, at, iButton, iButton, iModifiers);
    Mouse(w, QEvent::MouseButtonRelease, at, iButton, Qt::NoButton, iModifiers);
  }
  // The centre of a cell of the grid, globally.
  QPoint CellCentre(int iColumn, int iRow) {
    QWidget* grid = W("GridWorksheet");
    designer::TGridGeometry g;
    if (!designer::GridGeometryOf(grid, g)) return {};
    int x = 0, y = 0;
    for (int c = 0; c < iColumn; ++c) x += g.Widths[std::size_t(c)];
    for (int r = 0; r < iRow; ++r) y += g.Heights[std::size_t(r)];
    return grid->mapToGlobal(QPoint(x + g.Widths[std::size_t(iColumn)] / 2, y + g.Heights[std::size_t(iRow)] / 2));
  }
  designer::TDesignCatcher* Catcher(designer::TPosition iPosition) { return M().Catcher(iPosition); }
  // Presses a handle, moves it over the global points, releases it at the last.
  void DragHandle(designer::TPosition iPosition, const std::vector<QPoint>& iPath) {
    designer::TDesignCatcher* h = Catcher(iPosition);
    QVERIFY(h);
    QPointer<QWidget> handle(h);
    Mouse(h, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : iPath) {
      QVERIFY(handle);
      Mouse(h, QEvent::MouseMove, h->mapFromGlobal(p), Qt::NoButton, Qt::LeftButton);
    }
    Mouse(h, QEvent::MouseButtonRelease, h->mapFromGlobal(iPath.back()), Qt::LeftButton, Qt::NoButton);
    Settle();
  }
  // A drop of the data at a point of the view.
  bool DropAt(const designer::TDragData& iData, const QPoint& iAt) { return M().Drop(iData, iAt); }
  QPoint InView(const QPoint& iGlobal) { return View().mapFromGlobal(iGlobal); }
};

}  // namespace zelq::designer::test
