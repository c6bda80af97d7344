#include "zelq/studio/DesignPageControl.h"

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
  r.StartClosesForDesigner = [&g] { return g.DesignMode; };
  r.AsksToSave = [&g] { return g.Connection.Admin && !g.CommandLine.Batch; };
  r.SaveQuestion = "Save form?";
  r.StopWhenSaveFails = true;
  return r;
}

}  // namespace

TDesignPageControl::TDesignPageControl(TStudioGlobals& iGlobals, QWidget* iParent)
    : TShellTabs(iGlobals, StudioTabRules(iGlobals), StudioGui(), iParent) {
  setObjectName("DesignPageControl");
  setDocumentMode(true);
}

QString TDesignPageControl::ServerPath(const QString& iFile) {
  QString f = QString::fromStdString(client::SlashToBackslash(iFile.trimmed().toStdString()));
  return f.startsWith("Studio\\", Qt::CaseInsensitive) ? f : "Studio\\" + f;
}

}  // namespace zelq::studio
