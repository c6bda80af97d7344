#pragma once
// Test support: the mouse and the drops of a designer's page, as the user gives them. Works on
// the tabs' current page and the selection attached to them; points are in the page's
// coordinates unless named global.
#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QtTest>

#include <QCheckBox>
#include <QToolButton>
#include <QTreeView>

#include "Grid/GridDialog.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/GridGeometry.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::designer::test {

inline void Mouse(QWidget* iTarget, QEvent::Type iType, const QPoint& iAt, Qt::MouseButton iButton,
                  Qt::MouseButtons iButtons, Qt::KeyboardModifiers iModifiers = {}) {
  QMouseEvent e(iType, iAt, iTarget->mapToGlobal(iAt), iButton, iButtons, iModifiers);
  QApplication::sendEvent(iTarget, &e);
}

// Where a picture of the designer goes: build/<preset>/screenshots/designer/<name>.png, with
// "@<scale>x" when the run is at another scale (QT_SCALE_FACTOR).
inline QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/designer";
  QDir().mkpath(dir);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  return dir + "/" + iName + (scale.isEmpty() || scale == "1" ? QString() : "@" + scale + "x") + ".png";
}

// The grid dialog as a user answers it: iColumns by iRows, the header row as asked, OK; the
// choice kept in ioStore.
inline std::function<bool()> AnswerGridDialog(bool iStudio, client::TIniStore& ioStore, int iColumns, int iRows,
                                              bool iHeader) {
  return [iStudio, &ioStore, iColumns, iRows, iHeader] {
    components::TDesignGridForm form(ioStore, !iStudio);
    QTest::mouseClick(form.Cell(iColumns, iRows), Qt::LeftButton);
    form.EditHeader->setChecked(iHeader);
    form.ButtonOKClick();
    return form.result() == QDialog::Accepted;
  };
}

// The tabs attached to the selection and shown at that size.
inline bool ShowDesk(TDesignSelection& iSelection, widgets::TWorksheetTabs& iTabs, const QSize& iSize) {
  iSelection.Attach(&iTabs);
  iTabs.resize(iSize);
  iTabs.show();
  return QTest::qWaitForWindowExposed(&iTabs);
}

class TDeskMouse {
public:
  explicit TDeskMouse(TDesignSelection& iSelection) : FSelection(iSelection) {}
  model::TFrame& Frame() { return *FSelection.Frame(); }
  widgets::TWorksheetView& View() { return *FSelection.Page(); }
  model::TComponent* C(const QString& iName) { return Frame().FindComponent(iName); }
  // What an edit made is shown on the next loop turn.
  void Settle() {
    View().Flush();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  QWidget* W(const QString& iName) { return C(iName) ? View().WidgetOf(*C(iName)) : nullptr; }
  void Click(const QString& iName, Qt::KeyboardModifiers iModifiers = {}, Qt::MouseButton iButton = Qt::LeftButton) {
    Settle();
    QWidget* w = W(iName);
    QVERIFY2(w, qPrintable(iName));
    const QPoint at = w->rect().center();
    Mouse(w, QEvent::MouseButtonPress, at, iButton, iButton, iModifiers);
    Mouse(w, QEvent::MouseButtonRelease, at, iButton, Qt::NoButton, iModifiers);
  }
  QStringList Selected() {
    QStringList names;
    for (model::TComponent* c : FSelection.Controls()) names << c->Name();
    return names;
  }
  // The centre of a cell of a grid, in the page's coordinates.
  QPoint Cell(const QString& iGrid, int iColumn, int iRow) {
    Settle();
    QWidget* grid = W(iGrid);
    TGridGeometry g;
    if (!grid || !GridGeometryOf(grid, g) || iColumn >= int(g.Widths.size()) || iRow >= int(g.Heights.size()))
      return {-1, -1};
    int x = 0, y = 0;
    for (int c = 0; c < iColumn; ++c) x += g.Widths[std::size_t(c)];
    for (int r = 0; r < iRow; ++r) y += g.Heights[std::size_t(r)];
    return grid->mapTo(&View(), QPoint(x + g.Widths[std::size_t(iColumn)] / 2, y + g.Heights[std::size_t(iRow)] / 2));
  }
  TCellRect CellsOf(const QString& iControl) {
    TCellRect r;
    if (model::TComponent* c = C(iControl); c && c->ParentComponent())
      TGridCells(*c->ParentComponent()).Find(iControl, r);
    return r;
  }
  // A drop of the data at a point of the page; whether it was taken.
  bool Drop(const TDragData& iData, const QPoint& iAt) {
    std::unique_ptr<QMimeData> mime(iData.ToMime());
    QDragEnterEvent enter(iAt, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&View(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(iAt, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&View(), &drop);
    Settle();
    return drop.isAccepted();
  }
  bool DropEntry(const QString& iEntry, const QPoint& iAt) {
    TDragData d;
    d.Kind = dgPalette;
    d.Name = iEntry;
    return Drop(d, iAt);
  }
  TDesignCatcher* Catcher(TPosition iPosition) {
    for (TDesignCatcher* c : FSelection.Catchers())
      if (c->Position() == iPosition) return c;
    return nullptr;
  }
  // A handle pressed, moved over the page's points and released at the last.
  void DragHandle(TPosition iPosition, const std::vector<QPoint>& iPath) {
    Settle();
    TDesignCatcher* h = Catcher(iPosition);
    QVERIFY(h);
    Mouse(h, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    QPoint at;
    for (const QPoint& p : iPath) {
      at = h->mapFrom(&View(), p);
      Mouse(h, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    Mouse(h, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Settle();
  }

private:
  TDesignSelection& FSelection;
};

// The --ui-test driver's drag of a palette entry, scrolled into view in the palette at
// iPalettePath, onto the cell (iColumn, iRow) of the worksheet's grid at iGridPath.
inline bool DragPaletteEntry(widgets::TUiTestDriver& ioDriver, QTreeView& iPalette, const QModelIndex& iEntry,
                             const QString& iPalettePath, TDeskMouse& ioMouse, const QString& iGridPath, int iColumn,
                             int iRow) {
  iPalette.scrollTo(iEntry);
  const QPoint from = iPalette.viewport()->mapTo(&iPalette, iPalette.visualRect(iEntry).center());
  const QPoint to = ioMouse.W("GridWorksheet")->mapFrom(&ioMouse.View(), ioMouse.Cell("GridWorksheet", iColumn, iRow));
  return ioDriver
      .Execute(QString("drag %1 %2 %3 %4 %5 %6")
                   .arg(iPalettePath)
                   .arg(from.x())
                   .arg(from.y())
                   .arg(iGridPath)
                   .arg(to.x())
                   .arg(to.y()))
      .value("ok")
      .toBool();
}

}  // namespace zelq::designer::test
