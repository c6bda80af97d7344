// The map's editor: opened by a double click in design mode, its two switches, the Values page
// with a colour per item (a colour change redraws the markers and reruns nothing, a move reruns
// the request of an active map), the Filters page (a move only refills), and pictures of its
// pages.
#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QtTest>

#include "Map/Map.h"
#include "ScriptedEditorWorld.h"
#include "zelq/studio/MapEditor.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedTable;
using testing::Pick;
using testing::Trigger;

namespace {

// A frame with one map, answered by a scripted table instead of a server. The map is left
// inactive, so a case that needs markers sets Active itself.
struct TWorld : testing::TScriptedEditorWorld {
  TIntMap* Map = nullptr;

  TWorld() : TScriptedEditorWorld("Margin", Reply()) {
    Frame->SetName("Frame_1");
    Map = static_cast<TIntMap*>(Frame->CreateComponent("TIntMap", *Frame));
    Map->Init(Host);
    Map->SetValue("Table", "Sales");
    Map->SetValue("Reference", "Region");
    Map->SetValue("ItemStyle", "isBar");
    Map->AddValue(client::fkDouble, client::fcSum, "Amount", "");
  }
  // The columns stand in the order the map reads them: caption, location, then the values. Units
  // is there for the case that adds a second value item. Both locations read as places,
  // "59,9;10,7" as 59.9 and 10.7, so both records become markers.
  static TScriptedTable Reply() {
    TScriptedTable reply;
    reply.Fields = {"Region:String", "Location:String", "Amount:Double", "Units:Double"};
    reply.Records = {{"North", "59,9;10,7", "1", "2"}, {"South", "38,7;-9,1", "3", "4"}};
    return reply;
  }
  // Goes the user's way, by double click, and gives null when the map refuses it, as it does
  // outside design mode. The form is then looked up by its name and the map it edits.
  TEditorMapForm* Open() {
    if (!Map->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorMapForm*>(TEditorForm::FindEditor("EditorMapForm", Map));
  }
  // Reads the captions from the component, not from the grid, so a check on them proves that the
  // edit reached the map.
  QStringList Captions() const {
    QStringList l;
    for (const QVariant& v : Map->Values()) l << v.toMap().value("FieldCaption").toString();
    return l;
  }
};

}  // namespace

// Each case builds its own TWorld, so no case depends on what another left behind.
class MapEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Pins the default locale, so that texts formatted with it don't vary with the machine's
  // settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void opensWithItsPagesAndSwitches() {
    TWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Open());
    w.Host.Design = true;
    TEditorMapForm* e = w.Open();
    QVERIFY(e);
    // A second double click must find the open editor again, not make another for the same map.
    QCOMPARE(w.Open(), e);
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->widget(i)->objectName();
    QCOMPARE(tabs, (QStringList{"TabProperties", "TabValues", "TabFilters"}));
    // No Activate and no Format here.
    QVERIFY(!e->findChild<QAction*>("MenuValuesActivate"));
    QVERIFY(e->findChild<QObject*>("GridValuesView"));
    struct TSwitch {
      const char *Name, *Property;
    };
    // Both boxes start checked, so unchecking is a real change that has to reach the map's
    // property and mark the frame as modified.
    for (const TSwitch& s : {TSwitch{"EditBorder", "Border"}, TSwitch{"EditNulls", "Nulls"}}) {
      auto* box = e->findChild<QCheckBox*>(s.Name);
      QVERIFY2(box && box->isChecked(), s.Name);
      box->setChecked(false);
      QVERIFY2(!w.Map->Value(s.Property).toBool(), s.Property);
      QVERIFY(w.Frame->Modified());
    }
    // Unchecking Border in the loop above also shows in BorderStyle, which now reads bsNone.
    QCOMPARE(w.Map->Value("BorderStyle").toString(), QString("bsNone"));
    e->close();
  }

  void valuesColoursAndMoves() {
    TWorld w;
    w.Map->SetValue("Active", true);
    QCOMPARE(w.Map->MarkerData().size(), std::size_t(2));
    TEditorMapForm* e = w.Open();
    QVERIFY(e);
    TEditorGrid& g = *e->GridValuesView;
    Pick(*e, "MenuValuesNewDouble", "Units");
    QCOMPARE(w.Captions(), (QStringList{"Amount", "Units"}));
    QCOMPARE(g.model()->headerData(3, Qt::Horizontal).toString(), QString("Color"));
    // Takes away the requests sent so far, so that the next call to Sent reports only what the
    // colour change causes. The modified flag is cleared for the same reason.
    w.Sent();
    w.Frame->SetModified(false);
    // A colour: the markers redrawn in it, no request, the worksheet modified.
    const QImage before = w.Map->MarkerData()[0].Picture;
    // Row 0 is Amount and column 3 is Color, as the header check above confirms.
    QVERIFY(g.Commit(0, 3, 255));
    QCOMPARE(w.Map->Values()[0].toMap().value("Color").toLongLong(), 255);
    QVERIFY(w.Sent().isEmpty());
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Map->MarkerData()[0].Picture != before);
    // A move reruns the active map's request, the items in their new order.
    g.FocusRow(0);
    // Acts on the focused row: Amount goes from first to last, which leaves Units in front.
    Trigger(*e, "MenuValuesLast");
    QCOMPARE(w.Captions(), (QStringList{"Units", "Amount"}));
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    const std::vector<std::string>& lines = w.Map->CommandText();
    // Gives the line's position, or the number of lines when it is missing. The second check below
    // therefore proves that the Amount line is there, and the first, by placing Units before it,
    // that the Units line is too.
    const auto at = [&lines](const char* iLine) {
      return std::find(lines.begin(), lines.end(), iLine) - lines.begin();
    };
    QVERIFY(at("SUM=[Units].[Units].[Default]") < at("SUM=[Amount].[Amount].[Default]"));
    QVERIFY(at("SUM=[Amount].[Amount].[Default]") < std::ptrdiff_t(lines.size()));
    // A filter reference moved: the grid refilled, nothing sent.
    w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "A");
    w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "B");
    w.Map->AddFilter("A");
    w.Map->AddFilter("B");
    // Drops whatever adding the filters sent, so the empty list below speaks for the move alone.
    w.Sent();
    e->PageControl->setCurrentWidget(e->findChild<QWidget*>("TabFilters"));
    // The filters were added on the map, not through the editor, so its controls are brought up to
    // date before a row is focused.
    e->UpdateControls();
    e->GridFiltersView->FocusRow(0);
    Trigger(*e, "MenuFiltersLast");
    QCOMPARE(w.Map->FilterNames(), (QStringList{"B", "A"}));
    QVERIFY(w.Sent().isEmpty());
    e->close();
  }

  void pictures() {
    TWorld w;
    // Adds a counting item with its own caption beside the sum, so the Values page is pictured
    // with two kinds of row.
    w.Map->AddValue(client::fkDouble, client::fcCountItems, "Region", "Regions");
    TEditorMapForm* e = w.Open();
    QVERIFY(e);
    e->resize(640, 400);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e));
    // The pictures go to the folder named by ZELQ_SCREENSHOTS, or to the temporary folder when it
    // isn't set.
    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    for (int i = 0; i < e->PageControl->count(); ++i) {
      // Pending events are handled after each switch, so the page is laid out before it is
      // grabbed. The page's object name ends the file name, as in EditorMapFormTabValues.png.
      e->PageControl->setCurrentIndex(i);
      QCoreApplication::processEvents();
      QVERIFY(e->grab().save(dir + "/EditorMapForm" + e->PageControl->widget(i)->objectName() + ".png"));
    }
    e->close();
  }
};

QTEST_MAIN(MapEditorTest)
#include "MapEditorTest.moc"
