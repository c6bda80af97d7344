#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include "Grid/Grid.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/model/WorksheetFile.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using model::TComponent;
using model::TFrame;

namespace {

const char* kPresenterNew = R"(object Frame_00000000000000000000000000000001: TIntFrame
  object FilterPanel: TIntPanel
    Width = 250
    Align = alMostLeft
    object GridFilter: TIntGrid
      Align = alClient
    end
  end
  object PanelSplitter: TIntPanelSplitter
    Align = alLeft
  end
  object GridWorksheet: TIntGrid
    Align = alClient
  end
end
)";

// A widget's place in the view, in view coordinates.
QRect Place(QWidget& iView, const QString& iName) {
  QWidget* w = iView.findChild<QWidget*>(iName);
  if (!w) return {-1, -1, -1, -1};
  return QRect(w->mapTo(&iView, QPoint(0, 0)), w->size());
}

struct TLayoutCase {
  const char* Name;
  bool Studio;
  const char* Text;  // the worksheet, CR LF or LF
  std::vector<std::pair<const char*, QRect>> Expected;
  std::vector<const char*> Hidden = {};
};

QString ReadText(const QString& iFile) {
  QFile f(iFile);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class ComponentsTest : public QObject {
  Q_OBJECT
private slots:
  void everyKindHasOneRow() {
    const model::TClassRegistry& s = studio::StudioRegistry();
    // The kinds table of the studio, and its frame and filter base.
    // The kinds table and the filters' base class, the table's columns, the vertical table's rows,
    // the tree's columns, the spark grid's view and columns, the grid chart's view and series and
    // the multi chart's five series, the gauge's eight scale classes, the tile board's tiles and
    // the pivot's fields, the spreadsheet charts' five plain series classes, and the 34 field
    // classes of the memory table.
    QCOMPARE(s.Classes().size(), std::size_t(109));
    QVERIFY(s.Find("TIntSpreadSheetChart")->Available());
    QVERIFY(s.Find("TIntSpreadSheetWaterfall")->Available());
    QVERIFY(s.Find("TIntGrid")->Available());
    QVERIFY(s.Find("TIntLabel")->Available());
    QVERIFY(s.Find("TIntTable")->Available());
    QVERIFY(s.Find("TIntScheduler")->Available());
    QVERIFY(s.Find("TIntSpreadSheet")->Available());
    QCOMPARE(s.Find("TIntTable")->Image, 72);
    QCOMPARE(studio::StudioDirectClasses(),
             (QStringList{"TIntFlowChart", "TIntRichEdit", "TIntSpreadSheet", "TIntTiles"}));
    QCOMPARE(presenter::PresenterDirectClasses(), QStringList{"TIntTile"});
    // The filter classes are a column of the rows, as is the base class the studio's filters share.
    auto filters = [](const model::TClassRegistry& iClasses) {
      QStringList list;
      for (const model::TComponentClass* c : iClasses.Classes())
        if (c->Filter) list << c->ClassName + (c->Ancestors.isEmpty() ? QString() : ":" + c->Ancestors.join(','));
      return list;
    };
    // Every one of the studio's four filter kinds counts as its filter base class.
    QCOMPARE(filters(s), (QStringList{"TIntFilter", "TIntAttributesFilter:TIntFilter", "TIntFieldFilter:TIntFilter",
                                      "TIntItemsFilter:TIntFilter", "TIntTableFilter", "TIntTreeFilter:TIntFilter"}));
    QCOMPARE(filters(presenter::PresenterRegistry()),
             (QStringList{"TIntAttributesFilter", "TIntFieldFilter", "TIntItemsFilter", "TIntTableFilter",
                          "TIntTreeFilter"}));
    // The palettes list every entry in their order; only built kinds are enabled.
    QStringList names, enabled;
    for (const model::TComponentClass* c : widgets::PaletteClasses(s)) {
      names << c->Palette.Page + "/" + c->Palette.Name;
      if (c->Available()) enabled << c->Palette.Name;
    }
    QCOMPARE(names.size(), 30);
    QCOMPARE(names.first(), QString("Filter/ItemsFilter"));
    QCOMPARE(names.last(), QString("Navigation/Tiles"));
    QCOMPARE(enabled, (QStringList{"ItemsFilter",
                                   "TreeFilter",
                                   "AttributesFilter",
                                   "FieldFilter",
                                   "TableFilter",
                                   "FilterInfo",
                                   "Value",
                                   "Table",
                                   "VerticalTable",
                                   "Chart",
                                   "MultiChart",
                                   "Tree",
                                   "Pivot",
                                   "PivotChart",
                                   "Map",
                                   "MapChart",
                                   "Spark",
                                   "Gauge",
                                   "Scheduler",
                                   "Grid",
                                   "PageControl",
                                   "Label",
                                   "Image",
                                   "SpreadSheet",
                                   "SpreadSheetChart",
                                   "SpreadSheetWaterfall",
                                   "RichEdit",
                                   "FlowChart",
                                   "Button",
                                   "Tiles"}));
    QStringList presenterNames;
    for (const model::TComponentClass* c : widgets::PaletteClasses(presenter::PresenterRegistry()))
      presenterNames << c->Palette.Name;
    QCOMPARE(presenterNames, (QStringList{"ItemsFilter", "TreeFilter", "AttributesFilter", "FieldFilter", "TableFilter",
                                          "Value", "Table", "Chart", "Tree", "MapChart", "Spark", "Grid", "TabControl",
                                          "Label", "Image", "Button", "Tile"}));
    // Every built class placed on a worksheet has a view, and every view a class; the parts a
    // control holds inside it (a table's or spark grid's view and columns, a vertical table's
    // rows, the tree's columns) are drawn by that control.
    const QStringList inner{"TIntTableView", "TIntTableColumn", "TIntVerticalTableRow", "TIntSparkView",
                            "TIntSparkColumn"};
    for (const model::TComponentClass* c : s.Classes())
      if (c->Available() && !c->IntOptions.isEmpty() && !inner.contains(c->ClassName))
        QVERIFY2(studio::StudioGui().Find(c->ClassName), qPrintable(c->ClassName));
  }

  void computedReadOnlyAndHiddenRows() {
    auto f = presenter::NewPresenterFrame();
    f->SetName("Frame_00000000000000000000000000000001");
    presenter::InitWorksheet(*f, 2, 2);
    TComponent* grid = f->FindComponent("GridWorksheet");
    QVERIFY(!grid->Value("Margin").toBool());
    QVERIFY(grid->SetValue("Margin", true));
    QCOMPARE(grid->Value("Margins.Top").toLongLong(), 2);
    QVERIFY(grid->SetValue("Margins.Left", 0));
    QVERIFY(!grid->Value("Margin").toBool());  // only all four at 2 count
    QVERIFY(grid->SetValue("Margin", true));
    QCOMPARE(grid->Value("EmptyCount").toInt(), 4);
    QVERIFY(!grid->SetValue("EmptyCount", 1));
    QVERIFY(!grid->SetValue("IntOptions", "ioEditCut"));
    QCOMPARE(grid->Value("IntOptions").toString(), grid->IntOptions());
    QCOMPARE(grid->Value("Name").toString(), QString("GridWorksheet"));
    const QString text = f->ToText();
    QVERIFY(text.contains("Margin = True"));
    QVERIFY(!text.contains("Margins.") && !text.contains("EmptyCount") && !text.contains("IntOptions") &&
            !text.contains("Name ="));
    // Read back: Margin sets the margins again; read-only lines in a file are passed over.
    auto g = presenter::NewPresenterFrame();
    QString withReadOnly = text;
    withReadOnly.replace("    Margin = True", "    EmptyCount = 7\r\n    IntOptions = 'x'\r\n    Margin = True");
    QVERIFY(g->FromText(withReadOnly));
    TComponent* back = g->FindComponent("GridWorksheet");
    QCOMPARE(back->Value("Margins.Bottom").toLongLong(), 2);
    QCOMPARE(back->Value("EmptyCount").toInt(), 4);
    g->SetName(f->Name());
    QCOMPARE(g->ToText(), text);
    // Types the inspector and the editors know the rows by.
    const model::TComponentClass& label = *presenter::PresenterRegistry().Find("TIntLabel");
    QCOMPARE(model::TypeNameOf(*label.Find("Color")), QString("TAlphaColor"));
    QCOMPARE(model::TypeNameOf(*studio::StudioRegistry().Find("TIntLabel")->Find("Color")), QString("TColor"));
    QCOMPARE(model::TypeNameOf(*label.Find("Name")), QString("TComponentName"));
    QVERIFY(!label.Find("Margins.Left")->Shown);
  }

  void inspectorListsAndEditors() {
    const model::TClassRegistry& s = studio::StudioRegistry();
    // A filter gets its base class's row; a class without a row shows everything.
    const QStringList items = s.InspectorPaths(*s.Find("TIntItemsFilter"));
    QVERIFY(items.contains("Reference") && items.contains("Font.Name"));
    QVERIFY(s.InspectorPaths(*s.Find("TIntTable")).isEmpty());
    QVERIFY(s.InspectorPaths(*s.Find("TIntFilterInfo")).contains("FiltersBold"));
    QCOMPARE(s.InspectorPaths(*s.Find("TIntFrame")), (QStringList{"Infos", "LoadSaveSettings", "Script", "Version"}));
    QCOMPARE(presenter::PresenterRegistry().InspectorPaths(*presenter::PresenterRegistry().Find("TIntFrame")),
             (QStringList{"Infos", "LoadSaveSettings", "Version"}));
    // The most specific registration wins: class and property (or an ancestor's), then type.
    widgets::TGuiRegistry gui;
    gui.RegisterEditor({"TStrings", "", "", "TInspectorStrings", nullptr});
    gui.RegisterEditor({"TStrings", "TIntFrame", "Infos", "TInspectorInfos", nullptr});
    gui.RegisterEditor({"String", "TIntFilter", "Script", "TInspectorScriptReference", nullptr});
    const model::TComponentClass& frame = *s.Find("TIntFrame");
    QCOMPARE(gui.FindEditor(frame, *frame.Find("Infos"))->Editor, QString("TInspectorInfos"));
    QCOMPARE(gui.FindEditor(frame, *frame.Find("PrinterObjects"))->Editor, QString("TInspectorStrings"));
    QVERIFY(!gui.FindEditor(frame, *frame.Find("Version")));
    model::TComponentClass tree = *s.Find("TIntTreeFilter");
    model::TPropertyInfo script = model::StringProperty("Script");
    QCOMPARE(gui.FindEditor(tree, script)->Editor, QString("TInspectorScriptReference"));
    QVERIFY(!gui.FindEditor(*s.Find("TIntFilterInfo"), script));
    QCOMPARE(studio::StudioGui().FindEditor(frame, *frame.Find("Script"))->Editor,
             QString("TInspectorScriptReference"));
  }

  // Every path of every built kind's default list, as the vocabulary of the files holds it,
  // names a row of its table (a property, a set's member or a nested object holding some), or
  // stands below with its reason; a nested object's own list (the presenter's) names rows below
  // it.
  void everyDefaultPathNamesARow() {
    struct TAbsent {
      const char* Class;
      const char* Path;
      const char* Reason;
    };
    // The presenter's filters are buttons whose text settings are their font alone: no alignment
    // and no word wrap of their own, so "TextSettings" shows their Font only.
    static const TAbsent kPresenterAbsent[] = {
        {"TIntMapChart", "Captions", "the map chart publishes no captions; Labels chooses its texts"},
        // The scheduler keeps only its views' choices, the day view's time scale and the
        // time line views' units and unit widths.
        {"TIntScheduler", "OptionsView", "the calendar has no resource paging"},
        {"TIntScheduler", "OptionsView.ResourcesPerPage", "the calendar has no resource paging"},
        {"TIntScheduler", "ViewGantt.Scales.Major", "both scales are always shown"},
        {"TIntScheduler", "ViewGantt.Scales.Minor", "both scales are always shown"},
        {"TIntScheduler", "ViewGantt.Scales.MajorUnitSeparatorWidth", "unit boundaries are one line"},
        {"TIntScheduler", "ViewGantt.Scales.TimeStep", "every minor unit is one step"},
        {"TIntScheduler", "ViewTimeGrid.Scales.Major", "both scales are always shown"},
        {"TIntScheduler", "ViewTimeGrid.Scales.Minor", "both scales are always shown"},
        {"TIntScheduler", "ViewTimeGrid.Scales.MajorUnitSeparatorWidth", "unit boundaries are one line"},
        {"TIntScheduler", "ViewTimeGrid.Scales.TimeStep", "every minor unit is one step"},
        {"TIntMapChart", "TextSettings", "the labels' font alone, shown as Font"},
        {"TIntMapChart", "WrapMode", "the template is always drawn fitted into the component"},
        {"TIntAttributesFilter", "TextSettings", "the font alone, shown as Font"},
        {"TIntAttributesFilter", "WordWrap", "a button's text does not wrap"},
        {"TIntFieldFilter", "TextSettings", "the font alone, shown as Font"},
        {"TIntFieldFilter", "WordWrap", "a button's text does not wrap"},
        {"TIntItemsFilter", "TextSettings", "the font alone, shown as Font"},
        {"TIntItemsFilter", "WordWrap", "a button's text does not wrap"},
        {"TIntTreeFilter", "TextSettings", "the font alone, shown as Font"},
        {"TIntTreeFilter", "WordWrap", "a button's text does not wrap"},
        // The spark grid's columns draw their spark by their kind; the column class holds no
        // layout of its own yet.
        {"TIntSparkColumn", "Layout", "the spark column's layout is not built yet"},
    };
    auto holds = [](const model::TComponentClass& c, const QString& iPath) {
      for (const model::TPropertyInfo& p : c.Properties) {
        if (!p.Shown) continue;
        if (p.Name.compare(iPath, Qt::CaseInsensitive) == 0) return true;
        if (p.Name.startsWith(iPath + ".", Qt::CaseInsensitive)) return true;
        if (p.Kind == model::pkSet)
          for (const QString& m : p.Values)
            if ((p.Name + "." + m).compare(iPath, Qt::CaseInsensitive) == 0) return true;
      }
      return false;
    };
    // The studio's default lists name a row or two that no published property of the class
    // stands for.
    static const TAbsent kStudioAbsent[] = {
        {"TIntMapChart", "Captions", "the map chart publishes no captions; Labels chooses its texts"},
        {"TIntPivotField", "DataVisibility", "a data field's cells show in every kind of line; not written"},
        // The scheduler keeps only its views' choices, the day view's time scale and the
        // time line views' units and unit widths.
        {"TIntScheduler", "OptionsView", "the calendar has no resource paging"},
        {"TIntScheduler", "OptionsView.ResourcesPerPage", "the calendar has no resource paging"},
        {"TIntScheduler", "ViewGantt.Scales.Major", "both scales are always shown"},
        {"TIntScheduler", "ViewGantt.Scales.Minor", "both scales are always shown"},
        {"TIntScheduler", "ViewGantt.Scales.MajorUnitSeparatorWidth", "unit boundaries are one line"},
        {"TIntScheduler", "ViewGantt.Scales.TimeStep", "every minor unit is one step"},
        {"TIntScheduler", "ViewTimeGrid.Scales.Major", "both scales are always shown"},
        {"TIntScheduler", "ViewTimeGrid.Scales.Minor", "both scales are always shown"},
        {"TIntScheduler", "ViewTimeGrid.Scales.MajorUnitSeparatorWidth", "unit boundaries are one line"},
        {"TIntScheduler", "ViewTimeGrid.Scales.TimeStep", "every minor unit is one step"},
    };
    auto absent = [](const QString& iClass, const QString& iPath, bool iStudio) {
      const auto listed = [&](const auto& iRows) {
        for (const TAbsent& a : iRows)
          if (iClass == QLatin1String(a.Class) && iPath == QLatin1String(a.Path)) return true;
        return false;
      };
      return iStudio ? listed(kStudioAbsent) : listed(kPresenterAbsent);
    };
    QStringList missing;
    int checked = 0;
    for (const bool studioSide : {true, false}) {
      const model::TClassRegistry& r = studioSide ? studio::StudioRegistry() : presenter::PresenterRegistry();
      for (const model::TComponentClass* c : r.Classes()) {
        if (!c->Available()) continue;
        for (const QString& path : model::VocabularyPaths(r.InspectorPaths(*c), studioSide,
                                                          [&](const QString& iPath) { return holds(*c, iPath); })) {
          ++checked;
          if (path != "Dummy" && !holds(*c, path) && !absent(c->ClassName, path, studioSide))
            missing << QString("%1 %2 %3").arg(studioSide ? "studio" : "presenter", c->ClassName, path);
        }
        if (studioSide) continue;
        for (const auto& [group, cls] : c->Groups)
          for (const QString& name : model::InspectorPathsFor(model::PresenterInspectorRows(), {cls}))
            if (!holds(*c, group + "." + name)) missing << QString("presenter %1 %2.%3").arg(c->ClassName, group, name);
      }
    }
    QVERIFY(checked > 100);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
    // The studio's label shows its font below Style, where a class without a font of its own
    // there shows its Font; the presenter's text settings show its font too.
    const model::TComponentClass* studioLabel = studio::StudioRegistry().Find("TIntLabel");
    const QStringList label = model::VocabularyPaths(studio::StudioRegistry().InspectorPaths(*studioLabel), true,
                                                     [&](const QString& iPath) { return holds(*studioLabel, iPath); });
    QVERIFY2(
        label.contains("Style.Font.Style.fsBold") && label.contains("Style.Font.Size") && !label.contains("Font.Size"),
        qPrintable(label.join(',')));
    QCOMPARE(model::VocabularyPaths({"Style.Font", "Style.Font.Name"}, true), (QStringList{"Font", "Font.Name"}));
    QCOMPARE(model::VocabularyPaths({"Name", "TextSettings"}, false),
             (QStringList{"Font", "Name", "TextSettings", "WordWrap"}));
    // A table keeps its font below its text settings: no Font or WordWrap of its own.
    const model::TComponentClass* table = presenter::PresenterRegistry().Find("TIntTable");
    QVERIFY(table);
    QCOMPARE(model::VocabularyPaths({"Name", "TextSettings"}, false,
                                    [&](const QString& iPath) { return holds(*table, iPath); }),
             (QStringList{"Name", "TextSettings"}));
  }

  // The presenter's kinds carry the pictures of its list that its objects windows show; the
  // furniture without a picture gives 255.
  void presenterKindPictures() {
    const model::TClassRegistry& r = presenter::PresenterRegistry();
    const std::pair<const char*, int> cases[] = {
        {"TIntLabel", 13},         {"TIntTabControl", 32},   {"TIntGrid", 54},  {"TIntImage", 55},
        {"TIntFrame", 65},         {"TIntTab", 66},          {"TIntPanel", 67}, {"TIntLine", -1},
        {"TIntVertScrollBox", -1}, {"TIntPanelSplitter", -1}};
    for (const auto& [cls, image] : cases) {
      QVERIFY2(r.Find(cls), cls);
      QVERIFY2(r.Find(cls)->Image == image, qPrintable(QString("%1 %2").arg(cls).arg(r.Find(cls)->Image)));
    }
  }

  void dropRulesAndHooks() {
    const model::TClassRegistry& s = studio::StudioRegistry();
    auto f = studio::NewStudioFrame();
    const model::TDropSource label{model::dkComponent, s.Find("TIntLabel"), {}};
    const model::TDropSource palette{model::dkPalette, s.Find("TIntLabel"), {}};
    QVERIFY(!f->AcceptsDrop(label));  // the frame takes no moved component
    QVERIFY(f->AcceptsDrop(palette));
    studio::InitWorksheet(*f, 2, 2);
    QVERIFY(!f->AcceptsDrop(palette));  // it holds its grid
    TComponent* grid = f->FindComponent("GridWorksheet");
    QVERIFY(grid->AcceptsDrop(label));
    QVERIFY(grid->AcceptsDrop(palette));
    model::TComponentClass noDrop = *s.Find("TIntLabel");
    noDrop.IntOptions = "ioEditCut";
    QVERIFY(!grid->AcceptsDrop({model::dkComponent, &noDrop, {}}));
    // Init by the last size the settings keep.
    model::TRecordingDesignHost host;
    host.Store.WriteInteger("Grid", "Last\\Columns", 3);
    host.Store.WriteInteger("Grid", "Last\\Rows", 2);
    host.Store.WriteBool("Grid", "Last\\Header", true);
    TComponent* made = f->CreateComponent("TIntGrid", *grid);
    QCOMPARE(made->Name(), QString("Grid"));
    made->Init(host);
    auto* g = qobject_cast<components::TIntGrid*>(made);
    QVERIFY(g);
    QCOMPARE(g->ColumnCount(), 3);
    QCOMPARE(g->RowCount(), 2);
    QCOMPARE(g->Value("RowCollection").toList()[0].toMap().value("SizeStyle").toString(), QString("ssAbsolute"));
    // Its editor window, by name, in design mode only.
    QVERIFY(made->OpenEditor(host));
    QCOMPARE(host.Editors, QStringList{"TEditorGridForm:Grid"});
    host.Design = false;
    QVERIFY(!made->OpenEditor(host));
    QVERIFY(f->CreateComponent("TIntSpreadSheet", *grid));
  }

  void everyEditGoesThroughTheFrame() {
    auto f = studio::NewStudioFrame();
    studio::InitWorksheet(*f, 2, 2);
    TComponent* grid = f->FindComponent("GridWorksheet");
    QSignalSpy edited(f.get(), &TFrame::Edited);
    QVERIFY(!f->SetProperty(*grid, "Align", "alNowhere"));  // refused: nothing recorded
    QVERIFY(!f->SetProperty(*grid, "Align", "alClient"));   // unchanged
    QCOMPARE(f->UndoCount(), 0);
    QVERIFY(!f->Modified());
    QVERIFY(f->SetProperty(*grid, "PrinterCaption", "Q1"));
    QCOMPARE(f->UndoCount(), 1);
    QVERIFY(f->Modified());
    QCOMPARE(edited.count(), 1);
    {
      model::TFrameEdit edit(*f);  // one step for all of it
      TComponent* label = f->CreateComponent("TIntLabel", *grid, "Title");
      QVERIFY(f->SetProperty(*label, "Caption", "Sales"));
      QVERIFY(f->RenameComponent(*label, "Heading"));
      QCOMPARE(edited.count(), 1);
    }
    QCOMPARE(edited.count(), 2);
    QCOMPARE(f->UndoCount(), 2);
    TComponent* label = f->FindComponent("Heading");
    QVERIFY(label);
    QVERIFY(!f->RenameComponent(*label, "gridworksheet"));  // another component bears it
    QVERIFY(!f->RenameComponent(*label, "2Fast"));
    QVERIFY(!f->RenameComponent(*label, ""));
    QVERIFY(!f->DeleteComponent(f.get()));
    QVERIFY(f->DeleteComponent(label));
    QCOMPARE(f->UndoCount(), 3);
    QVERIFY(f->Undo());
    QVERIFY(f->FindComponent("Heading"));
    QVERIFY(f->Undo());
    QVERIFY(!f->FindComponent("Heading"));
    QCOMPARE(f->FindComponent("GridWorksheet")->Value("PrinterCaption").toString(), QString("Q1"));
    // An edit that changes nothing leaves the stack and the redo snapshot as they were.
    QVERIFY(f->CanRedo());
    { model::TFrameEdit nothing(*f); }
    QVERIFY(f->CanRedo());
    QCOMPARE(f->UndoCount(), 1);
    // A paste is one edit; a text that is no worksheet text changes nothing.
    std::vector<TComponent*> read;
    QVERIFY(!f->InsertText("object", *f->FindComponent("GridWorksheet"), read));
    QCOMPARE(f->UndoCount(), 1);
    QVERIFY(f->CanRedo());
    // The presenter's rule: only a designer on a desktop marks the worksheet modified.
    auto p = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*p, 1, 1);
    bool designer = false;
    p->SetModifyRule([&] { return designer; });
    QVERIFY(p->SetProperty(*p->FindComponent("GridWorksheet"), "Margin", true));
    QVERIFY(!p->Modified());
    designer = true;
    QVERIFY(p->SetProperty(*p->FindComponent("GridWorksheet"), "Margin", false));
    QVERIFY(p->Modified());
  }

  // The layout rules, compared: a component tree in, the widgets' places out.
  void layoutRules_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(LayoutCases().size()); ++i) QTest::newRow(LayoutCases()[std::size_t(i)].Name) << i;
  }
  void layoutRules() {
    QFETCH(int, index);
    const TLayoutCase& c = LayoutCases()[std::size_t(index)];
    std::unique_ptr<TFrame> f = c.Studio ? studio::NewStudioFrame() : presenter::NewPresenterFrame();
    QString error;
    QVERIFY2(f->FromText(QString::fromUtf8(c.Text), &error), qPrintable(error));
    widgets::TWorksheetView view(*f, c.Studio ? studio::StudioGui() : presenter::PresenterGui());
    view.resize(1000, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    for (const auto& [name, rect] : c.Expected) QCOMPARE(Place(view, name), rect);
    for (const char* name : c.Hidden) QVERIFY(!view.findChild<QWidget*>(name)->isVisible());
  }

  void anEditReachesTheViewOnTheNextTurn() {
    auto f = studio::NewStudioFrame();
    studio::InitWorksheet(*f, 2, 1);
    widgets::TWorksheetView view(*f, studio::StudioGui());
    view.resize(400, 300);
    view.show();
    TComponent* label = f->CreateComponent("TIntLabel", *f->FindComponent("GridWorksheet"), "Title");
    QVERIFY(!view.findChild<QLabel*>("Title"));
    QTRY_VERIFY(view.findChild<QLabel*>("Title"));
    QVERIFY(f->SetProperty(*label, "Caption", "Sales"));
    view.Flush();
    QCOMPARE(view.findChild<QLabel*>("Title")->text(), QString("Sales"));
    QCOMPARE(view.WidgetOf(*label), view.findChild<QWidget*>("Title"));
  }

  // The demonstration's worksheets hold the data views and filters beside the shared kinds: each
  // reads and writes back byte for byte with its program's kinds, and every picture in it reads.
  void demoWorksheetsRoundTripAndShow() {
    struct TRow {
      bool Studio;
      const char* File;
      QStringList Classes;
    };
    const std::vector<TRow> rows{
        {true,
         "/demo/Files/Studio/Start",
         {"TIntGrid", "TIntPageControl", "TIntLabel", "TIntImage", "TIntPivot", "TIntScheduler"}},
        {true, "/demo/Files/Studio/Sales", {"TIntGrid", "TIntLabel", "TIntButton", "TIntTable"}},
        {false, "/demo/Files/App/Start", {"TIntGrid", "TIntTabControl", "TIntLabel", "TIntImage", "TIntVertScrollBox"}},
        {false, "/demo/Files/App/Sales", {"TIntGrid", "TIntLabel", "TIntButton", "TIntTable"}},
    };
    const QString shots = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(shots);
    auto shoot = [&](QWidget& iView, const QString& iName) {
      QVERIFY2(iView.grab().save(shots + "/" + iName + ".png"), qPrintable(iName));
    };
    for (const TRow& r : rows) {
      const QString file = QString(ZELQ_SOURCE_DIR) + r.File;
      const QString text = ReadText(file);
      QVERIFY2(!text.isEmpty(), qPrintable(file));
      auto f = r.Studio ? studio::NewStudioFrame() : presenter::NewPresenterFrame();
      f->SetName(text.section(' ', 1, 1).section(':', 0, 0));
      QString error;
      QVERIFY2(f->FromText(text, &error), qPrintable(file + ": " + error));
      QCOMPARE(f->ToText(), text);
      QStringList classes;
      for (TComponent* c : f->Tree()) classes << c->ClassName();
      for (const QString& c : r.Classes) QVERIFY2(classes.contains(c), qPrintable(file + ": " + c));
      widgets::TWorksheetView view(*f, r.Studio ? studio::StudioGui() : presenter::PresenterGui());
      view.resize(1100, 700);
      view.show();
      QVERIFY(QTest::qWaitForWindowExposed(&view));
      for (QWidget* w : view.findChildren<QWidget*>())
        QVERIFY2(w->accessibleDescription().isEmpty(), qPrintable(w->objectName() + ": " + w->accessibleDescription()));
      const QString name = QFileInfo(file).dir().dirName().toLower() + "-" + QFileInfo(file).baseName().toLower();
      shoot(view, name);
      view.SetDesignMode(true);
      shoot(view, name + "-design");
      for (auto* tabs : view.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) {
          tabs->setCurrentIndex(i);
          shoot(view, name + "-" + tabs->objectName() + "-" + QString::number(i + 1));
        }
    }
  }

private:
  static const std::vector<TLayoutCase>& LayoutCases() {
    static const std::vector<TLayoutCase> cases = {
        {"presenter new worksheet: filter panel 250 wide, splitter, grid the rest",
         false,
         kPresenterNew,
         {{"FilterPanel", {0, 0, 250, 600}},
          {"PanelSplitter", {250, 0, 8, 600}},
          {"GridWorksheet", {258, 0, 742, 600}}}},
        {"studio grid fills the frame, cells of equal percentages",
         true,
         R"(object F: TIntFrame
  object GridWorksheet: TIntGrid
    Align = alClient
    ColumnCollection = <
      item
        Value = 1.000000000000000000
      end
      item
        Value = 1.000000000000000000
      end>
    RowCollection = <
      item
        Value = 1.000000000000000000
      end
      item
        Value = 1.000000000000000000
      end>
    ControlCollection = <
      item
        Column = 1
        Control = B
        Row = 1
      end>
    object A: TIntLabel
      Caption = 'a'
    end
    object B: TIntLabel
      Caption = 'b'
    end
  end
end
)",
         {{"GridWorksheet", {0, 0, 1000, 600}}, {"A", {0, 0, 500, 300}}, {"B", {500, 300, 500, 300}}}},
        {"percent cells keep their ratio (a child that loses its stretch fails)",
         true,
         R"(object F: TIntFrame
  object G: TIntGrid
    Align = alClient
    ColumnCollection = <
      item
        Value = 1.000000000000000000
      end
      item
        Value = 3.000000000000000000
      end>
    RowCollection = <
      item
        Value = 1.000000000000000000
      end>
    ControlCollection = <
      item
        Control = A
      end
      item
        Column = 1
        Control = B
      end>
    object A: TIntLabel
    end
    object B: TIntLabel
    end
  end
end
)",
         {{"A", {0, 0, 250, 600}}, {"B", {250, 0, 750, 600}}}},
        {"an absolute header row of 50 over percent rows; a span of two columns",
         true,
         R"(object F: TIntFrame
  object G: TIntGrid
    Align = alClient
    ColumnCollection = <
      item
        Value = 1.000000000000000000
      end
      item
        Value = 1.000000000000000000
      end>
    RowCollection = <
      item
        SizeStyle = ssAbsolute
        Value = 50.000000000000000000
      end
      item
        Value = 1.000000000000000000
      end
      item
        Value = 1.000000000000000000
      end>
    ControlCollection = <
      item
        Control = Head
        ColumnSpan = 2
      end
      item
        Control = Body
        Row = 2
      end>
    object Head: TIntLabel
    end
    object Body: TIntLabel
    end
  end
end
)",
         {{"Head", {0, 0, 1000, 50}}, {"Body", {0, 325, 500, 275}}}},
        {"an absolute column of 100 beside a percent one",
         true,
         R"(object F: TIntFrame
  object G: TIntGrid
    Align = alClient
    ColumnCollection = <
      item
        SizeStyle = ssAbsolute
        Value = 100.000000000000000000
      end
      item
        Value = 1.000000000000000000
      end>
    RowCollection = <
      item
        Value = 1.000000000000000000
      end>
    ControlCollection = <
      item
        Control = A
      end
      item
        Column = 1
        Control = B
      end>
    object A: TIntLabel
    end
    object B: TIntLabel
    end
  end
end
)",
         {{"A", {0, 0, 100, 600}}, {"B", {100, 0, 900, 600}}}},
        {"top and bottom span the width, a right panel the height between them; a hidden label",
         false,
         R"(object F: TIntFrame
  object Bottom: TIntLabel
    Height = 30
    Align = alBottom
  end
  object Body: TIntGrid
    Align = alClient
  end
  object Top: TIntLabel
    Height = 40
    Align = alTop
  end
  object Side: TIntPanel
    Width = 120
    Align = alRight
  end
  object Gone: TIntLabel
    Height = 40
    Align = alTop
    Visible = False
  end
end
)",
         {{"Top", {0, 0, 1000, 40}},
          {"Body", {0, 40, 880, 530}},
          {"Bottom", {0, 570, 1000, 30}},
          {"Side", {880, 40, 120, 530}}},
         {"Gone"}},
    };
    return cases;
  }
};

QTEST_MAIN(ComponentsTest)
#include "ComponentsTest.moc"
