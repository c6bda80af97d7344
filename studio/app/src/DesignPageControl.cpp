#include "zelq/studio/DesignPageControl.h"

#include <QMenu>
#include <QToolButton>

#include "zelq/client/TextHelpers.h"
#include "zelq/studio/StudioKinds.h"

namespace zelq::studio {

namespace {

widgets::TTabRules StudioTabRules(TStudioGlobals& g) {
  widgets::TTabRules r;
  r.Folder = "Studio\\";
  r.FolderInFileName = true;
  r.NewFrame = [&g] {
    auto frame = NewStudioFrame();
    frame->SetNeverModified(g.CommandLine.Batch);
    // Design changes mark a worksheet only for a user with designer rights, never a locked one.
    model::TFrame* raw = frame.get();
    frame->SetModifyRule([&g, raw] { return g.Connection.Designer && !raw->Locked(); });
    return frame;
  };
  r.InitNew = [&g](model::TFrame& ioFrame) {
    // The size of new grid panels: what the user chose last.
    const client::TIniStore store = g.LoadStore();
    InitWorksheet(
        ioFrame, store.ReadInteger("Grid", "Last\\Columns", 10), store.ReadInteger("Grid", "Last\\Rows", 10),
        int(store.ReadBool("Grid", "Last\\Header", false)) + int(store.ReadBool("Grid", "Last\\Filter", false)));
  };
  r.Prepare = PrepareLoadedFrame;
  r.UpdateCharts = true;
  r.DirectClasses = StudioDirectClasses();
  // A designer closes the start worksheet with File > Close also while the designer is off.
  r.StartClosesForDesigner = [&g] { return g.Connection.Designer; };
  // Every modified worksheet is asked about, not only an administrator's: closing without the
  // question would lose a designer's work.
  r.AsksToSave = [&g] { return !g.CommandLine.Batch; };
  r.SaveQuestion = "Save form?";
  r.StopWhenSaveFails = true;
  r.SaveAsOwnNameSaves = false;
  return r;
}

}  // namespace

TDesignPageControl::TDesignPageControl(TStudioGlobals& iGlobals, QWidget* iParent)
    : TShellTabs(iGlobals, StudioTabRules(iGlobals), StudioGui(), iParent) {
  setObjectName("DesignPageControl");
  setDocumentMode(true);
  // Tabs are reordered by dragging and closed by their own button, as Close with ckDesigner.
  setMovable(true);
  setTabsClosable(true);
  connect(this, &QTabWidget::tabCloseRequested, this, [this](int iIndex) {
    setCurrentIndex(iIndex);
    Close(ckDesigner);
  });
  // The tab list: every open worksheet by its caption, the chosen one becomes active.
  auto* list = new QToolButton(this);
  list->setObjectName("ButtonTabList");
  list->setAccessibleName("Worksheets");
  list->setArrowType(Qt::DownArrow);
  list->setAutoRaise(true);
  list->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(list);
  menu->setObjectName("MenuTabList");
  list->setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    menu->clear();
    for (int i = 0; i < count(); ++i) {
      QAction* a = menu->addAction(tabText(i));
      a->setObjectName("MenuTabList" + QString::number(i));
      a->setCheckable(true);
      a->setChecked(i == currentIndex());
      connect(a, &QAction::triggered, this, [this, i] { setCurrentIndex(i); });
    }
  });
  setCornerWidget(list, Qt::TopRightCorner);
}

QString TDesignPageControl::ServerPath(const QString& iFile) {
  QString f = QString::fromStdString(client::SlashToBackslash(iFile.trimmed().toStdString()));
  return f.startsWith("Studio\\", Qt::CaseInsensitive) ? f : "Studio\\" + f;
}

}  // namespace zelq::studio
