// The map chart's editor against a scripted server: its pages, the item list and what it keeps
// of the areas (a failed or a full list drops none), presses on the template placing, moving
// and removing areas as edits of the worksheet, the Active cells, the marker, template loading,
// the colour ranges' cells and moves, Activate, and pictures of its pages.
#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "MapChart/MapChart.h"
#include "ScriptedEditorWorld.h"
#include "zelq/client/MapChartLines.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/MapChartEditor.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedTable;
using testing::Trigger;

namespace {

// Two regions of 60 x 40 side by side.
QImage Template() {
  // Both reds are even, so the prepared template holds them one lower: the left region reads 199,
  // 40, 40 in the checks.
  QImage image(120, 40, QImage::Format_RGB888);
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 40; ++y) image.setPixelColor(x, y, x < 60 ? QColor(200, 40, 40) : QColor(40, 120, 200));
  return image;
}

// One record with a single field per name, in the order given, so any sorting seen later is the
// editor's.
TScriptedTable Items(const QStringList& iNames) {
  std::vector<std::vector<std::string>> rows;
  for (const QString& n : iNames) rows.push_back({n.toStdString()});
  return filters::test::ItemsTable(rows);
}

// A chart that already has two areas when the editor opens: North, which the server lists as
// north, and Gone, which it does not list. These two show what an item list keeps and what it
// drops.
struct TWorld : testing::TScriptedEditorWorld {
  TIntMapChart* Chart = nullptr;
  QTemporaryDir Dir;

  TWorld() : TScriptedEditorWorld("Margin", Reply()) {
    Frame->SetName("Frame_1");
    Chart = static_cast<TIntMapChart*>(Frame->CreateComponent("TIntMapChart", *Frame));
    Chart->Init(Host);
    Chart->SetValue("Table", "Sales");
    Chart->SetValue("Reference", "Region");
    Chart->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    // Unsorted and with north in small letters, so that sorting and matching without case both
    // show.
    Server.Answer("SHOW ITEMS", Items({"West", "north", "South"}));
    Template().save(Dir.filePath("map.bmp"));
    QVERIFY(Chart->LoadTemplate(Dir.filePath("map.bmp")));
    Chart->AddEditItem("North", 10, 10);
    Chart->AddEditItem("Gone", 70, 10);
  }
  static TScriptedTable Reply() {
    // The reference comes first, then the chart's one value item. West is an item of the dimension
    // without a record here.
    TScriptedTable reply;
    reply.Fields = {"Region:String", "Amount:Double"};
    reply.Records = {{"North", "5"}, {"South", "-3"}};
    return reply;
  }
  TEditorMapChartForm* Open() {
    // A double click that fails gives null; otherwise the form is found by its name and the chart
    // it edits.
    if (!Chart->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorMapChartForm*>(TEditorForm::FindEditor("EditorMapChartForm", Chart));
  }
  // The areas in the chart's own order as item, X and Y; a new world gives "North 10 10,Gone 70
  // 10".
  QString Areas() const {
    QStringList l;
    for (const auto& a : Chart->AreaList()) l << QString("%1 %2 %3").arg(a.Item).arg(a.X).arg(a.Y);
    return l.join(',');
  }
};

QStringList Column(TEditorGrid& iGrid, int iColumn) {
  QStringList l;
  // EditRole gives the value behind a cell, and a tick turns into the text true or false, so tick
  // columns and number columns are compared the same way.
  for (int r = 0; r < iGrid.RowCount(); ++r) l << iGrid.model()->index(r, iColumn).data(Qt::EditRole).toString();
  return l;
}

}  // namespace

class MapChartEditorTest : public QObject {
  Q_OBJECT
private slots:
  // The range cells read and write numbers in the default locale. Fixing it here makes the comma a
  // thousands separator, so 1,500.5 is 1500.5 on any machine.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void pagesAndTheItemList() {
    TWorld w;
    // Requests and edits from building the world are cleared away, so what is checked below comes
    // from opening the editor.
    w.Server.Take();
    w.Frame->SetModified(false);
    TEditorMapChartForm* e = w.Open();
    QVERIFY(e);
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->widget(i)->objectName();
    QCOMPARE(tabs, (QStringList{"TabProperties", "TabValues", "TabImage", "TabRanges", "TabFilters"}));
    const auto sent = w.Server.Take();
    // Opening may send other requests as well, so this one is searched for among them instead of
    // comparing the whole list.
    QVERIFY(std::find(sent.begin(), sent.end(),
                      std::vector<std::string>{"SHOW ITEMS", "DIMENSION=[Region]", "MAXRECORDS=10000"}) != sent.end());
    // Sorted; the area of an item no longer there is gone, North's (any case) kept.
    QCOMPARE(e->Items(), (QStringList{"north", "South", "West"}));
    QCOMPARE(w.Areas(), QString("North 10 10"));
    QCOMPARE(Column(*e->GridItemsView, 0), (QStringList{"true", "false", "false"}));
    QCOMPARE(e->GridItemsView->FocusedRow(), 0);
    // Dropping the area of Gone is an edit of the worksheet, although the user has only opened the
    // editor.
    QVERIFY(w.Frame->Modified());
    for (const char* name : {"EditBorder", "EditNulls"}) QVERIFY2(e->findChild<QCheckBox*>(name), name);
    for (const char* name : {"MenuItemsDelete", "MenuItemsRefresh", "MenuImageLoad", "MenuRangesNew",
                             "MenuRangesDelete", "MenuValuesActivate"})
      QVERIFY2(e->findChild<QAction*>(name), name);
    e->close();
  }

  // Neither answer proves that an item is gone: a failed request lists nothing, and a list as long
  // as the limit may have been cut off. The areas must stay and the worksheet must remain
  // unmodified.
  void listsThatKeepEveryArea() {
    struct TCase {
      const char* Name;
      std::function<void(TWorld&)> Answer;
      QStringList Messages;
    } cases[] = {
        {"a failed request",
         [](TWorld& w) { w.Server.Fail("SHOW ITEMS", "Error: Dimension not found."); },
         {"Error: Dimension not found."}},
        {"a full list",
         [](TWorld& w) {
           QStringList many;
           // Gives I00000, I00001 and so on. Neither North nor Gone is among them, so their areas
           // survive only because the list is full.
           for (int i = 0; i < client::kMapChartItemsLimit; ++i) many << QString("I%1").arg(i, 5, 10, QChar('0'));
           w.Server.Answer("SHOW ITEMS", Items(many));
         },
         {}},
    };
    for (const TCase& c : cases) {
      TWorld w;
      // Replaces the answer set up by TWorld. It has to come before Open, since opening is what
      // asks for the items.
      c.Answer(w);
      w.Frame->SetModified(false);
      TEditorMapChartForm* e = w.Open();
      QVERIFY2(e, c.Name);
      QCOMPARE(w.Areas(), QString("North 10 10,Gone 70 10"));
      QCOMPARE(w.Server.Prompt.Messages, c.Messages);
      QVERIFY2(!w.Frame->Modified(), c.Name);
      e->close();
    }
    // Without a reference nothing is asked and the list stays empty.
    TWorld w;
    w.Chart->SetValue("Reference", "");
    // Taken after the reference is cleared, so the loop below sees just the requests of the
    // opening and of Refresh.
    w.Server.Take();
    TEditorMapChartForm* e = w.Open();
    QVERIFY(e->Items().isEmpty());
    Trigger(*e, "MenuItemsRefresh");
    for (const auto& lines : w.Server.Take()) QVERIFY(lines.front() != "SHOW ITEMS");
    e->close();
  }

  void pressesActiveCellsAndTheMarker() {
    TWorld w;
    TEditorMapChartForm* e = w.Open();
    // The rows are north, South, West. The cases below share this editor and run in order, each
    // starting from the areas and the focused row that the one before it left.
    e->GridItemsView->FocusRow(1);  // South
    struct TCase {
      const char* Name;
      std::function<void(TEditorMapChartForm&)> Act;
      QString Areas;
      QString Active;  // the Active cells
    } cases[] = {
        {"a press places the area",
         [](TEditorMapChartForm& e) {
           // South has no area yet, so this press adds one behind North's.
           e.Image->Press({80, 20});
         },
         "North 10 10,South 80 20", "true,true,false"},
        {"another press moves it",
         [](TEditorMapChartForm& e) {
           // The same area moves from 80, 20 to 90, 5; the item does not get a second one.
           e.Image->Press({90, 5});
         },
         "North 10 10,South 90 5", "true,true,false"},
        {"ticking Active places nothing",
         [](TEditorMapChartForm& e) {
           // A tick names no pixel, so no area can come of it. Commit still returns true, and
           // West's cell goes on reading false because it shows whether the item has an area.
           e.GridItemsView->FocusRow(2);
           QVERIFY(e.GridItemsView->Commit(2, 0, true));
         },
         "North 10 10,South 90 5", "true,true,false"},
        {"a press beside the picture removes it",
         [](TEditorMapChartForm& e) {
           e.GridItemsView->FocusRow(1);
           // The picture is 120 pixels wide with 119 as its last column, so x = 120 is the first
           // place beside it.
           e.Image->Press({120, 5});
         },
         "North 10 10", "true,false,false"},
        {"unticking Active deletes", [](TEditorMapChartForm& e) { QVERIFY(e.GridItemsView->Commit(0, 0, false)); }, "",
         "false,false,false"},
    };
    for (const TCase& c : cases) {
      // Cleared before each case, so that the check at the end can only see that case's own edit.
      w.Frame->SetModified(false);
      c.Act(*e);
      QCOMPARE(w.Areas(), c.Areas);
      QCOMPARE(Column(*e->GridItemsView, 0).join(','), c.Active);
      if (QString(c.Name) != "ticking Active places nothing") QVERIFY2(w.Frame->Modified(), c.Name);
    }
    // The marker sits on the focused item's area: the pale frame and the black squares.
    e->GridItemsView->FocusRow(1);
    // The marker is centred on the pressed pixel 30, 20. The outer square's corner lies 10 pixels
    // up and left at 20, 10, the inner one's 5 away at 25, 15, and the pale line is met between
    // them at 23, 12. The pixel 50, 30 is clear of the marker.
    e->Image->Press({30, 20});
    const QImage marked = e->Image->Shown();
    QCOMPARE(marked.pixelColor(20, 10), QColor(Qt::black));      // the outer square's corner
    QCOMPARE(marked.pixelColor(25, 15), QColor(Qt::black));      // the inner one's
    QCOMPARE(marked.pixelColor(23, 12), QColor(254, 254, 254));  // the pale line
    QCOMPARE(marked.pixelColor(50, 30), QColor(199, 40, 40));    // the prepared template elsewhere
    e->GridItemsView->FocusRow(2);                               // West has no area: no marker
    // With South focused this pixel was black. Now it shows the region again, so the marker
    // follows the focus and is not painted into the template.
    QCOMPARE(e->Image->Shown().pixelColor(20, 10), QColor(199, 40, 40));
    // Delete removes the focused item's area.
    e->GridItemsView->FocusRow(1);
    // North's area went when its cell was unticked, so deleting South's leaves the list empty.
    Trigger(*e, "MenuItemsDelete");
    QCOMPARE(w.Areas(), QString());
    e->close();
  }

  void templatesRangesAndActivate() {
    TWorld w;
    // The requests counted further down need an active chart; an inactive one has no request to
    // run again.
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    TEditorMapChartForm* e = w.Open();
    // A file that cannot be read keeps the template; a good one replaces it; Cancel does nothing.
    const QByteArray old = w.Chart->Value("Template").toByteArray();
    // Takes the place of the file dialog: it returns the chosen path, and an empty string means
    // Cancel.
    e->AskTemplateFile = [&] { return w.Dir.filePath("missing.bmp"); };
    Trigger(*e, "MenuImageLoad");
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Error loading file."));
    QCOMPARE(w.Chart->Value("Template").toByteArray(), old);
    // Another size than the first template and an even red: the size shows that the template was
    // replaced, the 99 that it was prepared.
    QImage small(30, 30, QImage::Format_RGB888);
    small.fill(QColor(100, 100, 100));
    small.save(w.Dir.filePath("small.png"));
    e->AskTemplateFile = [&] { return w.Dir.filePath("small.png"); };
    w.Frame->SetModified(false);
    Trigger(*e, "MenuImageLoad");
    QCOMPARE(w.Chart->TemplateImage().size(), QSize(30, 30));
    QCOMPARE(e->Image->Shown().pixelColor(29, 29), QColor(99, 100, 100));
    QVERIFY(w.Frame->Modified());
    e->AskTemplateFile = [] { return QString(); };
    Trigger(*e, "MenuImageLoad");
    QCOMPARE(w.Chart->TemplateImage().size(), QSize(30, 30));

    // Ranges: New asks again, cells parse in the locale (0 for junk), moves ask again.
    w.Server.Take();
    Trigger(*e, "MenuRangesNew");
    Trigger(*e, "MenuRangesNew");
    QCOMPARE(e->GridRangesView->RowCount(), 2);
    QVERIFY(e->GridRangesView->Commit(0, 0, "1,500.5"));
    QVERIFY(e->GridRangesView->Commit(0, 1, "junk"));
    QVERIFY(e->GridRangesView->Commit(1, 1, "7"));
    const QVariantList ranges = w.Chart->Value("ColorRanges").toList();
    QCOMPARE(ranges[0].toMap().value("Min").toDouble(), 1500.5);
    QCOMPARE(ranges[0].toMap().value("Max").toDouble(), 0.0);
    QCOMPARE(Column(*e->GridRangesView, 0), (QStringList{"1,500.5", "0"}));
    // Two for the new ranges, one for Min 1500.5 and one for Max 7 make four.
    QCOMPARE(w.Sent().count("CONSOLIDATE RECORDS"), 4);  // "junk" left Max at 0: unchanged
    e->GridRangesView->FocusRow(1);
    // The range with Max 7 goes from index 1 to 0. The count above took the earlier requests with
    // it, so only the move's own is left to count.
    Trigger(*e, "MenuRangesUp");
    QCOMPARE(w.Chart->Value("ColorRanges").toList()[0].toMap().value("Max").toDouble(), 7.0);
    QCOMPARE(w.Sent().count("CONSOLIDATE RECORDS"), 1);
    // Moving a value item asks nothing.
    w.Chart->AddValue(client::fkDouble, client::fcSum, "Units", "");
    w.Server.Take();
    // Units was added on the chart, past the editor, so the controls are brought up to date before
    // its row is focused.
    e->UpdateControls();
    e->GridValuesView->FocusRow(1);
    Trigger(*e, "MenuValuesUp");
    QVERIFY(w.Sent().isEmpty());
    // Units now stands in row 0. It was added with an empty caption, and Activate stores Units:
    // the field name serves as the caption.
    e->GridValuesView->FocusRow(0);
    Trigger(*e, "MenuValuesActivate");
    QCOMPARE(w.Chart->Value("Value").toString(), QString("Units"));

    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    e->resize(700, 420);
    // Puts the template with two regions back in place of the plain 30 x 30 one, so the saved
    // pages show regions, an area and its marker.
    QVERIFY(w.Chart->LoadTemplate(w.Dir.filePath("map.bmp")));
    e->LoadItems();
    e->GridItemsView->FocusRow(0);
    e->Image->Press({20, 20});
    for (int i = 0; i < e->PageControl->count(); ++i) {
      e->PageControl->setCurrentIndex(i);
      QVERIFY(e->grab().save(dir + "/EditorMapChartForm" + e->PageControl->widget(i)->objectName() + ".png"));
    }
    e->close();
  }

  void opensOnTheImagePageAfterADrop() {
    TWorld w;
    // Opens the map chart's own editor for real and merely notes the others. It answers true for
    // those, so the chain after a drop runs on to its end without their windows.
    struct THost : testing::TScriptedEditorHost {
      bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
        if (iEditor != "TEditorMapChartForm") {
          Editors << iEditor;
          return true;
        }
        return TScriptedEditorHost::OpenEditorWindow(iEditor, iComponent);
      }
    } host;
    host.Context = w.Host.Context;
    w.Chart->AfterDrop(host, false);
    // The order matters: table, dimension and value field are asked for before the chart's own
    // editor opens. The base host notes that one with the component's name after a colon.
    QCOMPARE(host.Editors, (QStringList{"TEditorTableReferenceForm", "TEditorTableDimensionReferenceForm",
                                        "TEditorFieldReferenceForm", "TEditorMapChartForm:" + w.Chart->Name()}));
    auto* e = qobject_cast<TEditorMapChartForm*>(TEditorForm::FindEditor("EditorMapChartForm", w.Chart));
    QVERIFY(e);
    QCOMPARE(e->PageControl->currentWidget()->objectName(), QString("TabImage"));
    e->close();
    // Opened again without a drop it shows its last page, not the image page by force.
    QVERIFY(!w.Chart->TakeImagePageFirst());
  }
};

QTEST_MAIN(MapChartEditorTest)
#include "MapChartEditorTest.moc"
