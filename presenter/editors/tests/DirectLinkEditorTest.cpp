// The direct link wizard over a worksheet of a table, a tree, a chart, a value and a spark grid:
// page moves and entries, then the link it writes (kind, name, field, filters, item names,
// format) and whether the worksheet is marked modified; the pages as pictures.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "DataViews/Table.h"
#include "DataViews/Tree.h"
#include "Navigation/Tile.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/presenter/DirectLinkEditor.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::presenter;

namespace {

// Destruction order matters here: the destructor's body resets the host first, then Frame goes,
// then Prompt. Tile is a plain pointer that the struct never deletes.
struct TWorld {
  model::TRecordingPrompt Prompt;
  std::unique_ptr<model::TFrame> Frame = NewPresenterFrame();
  TIntTile* Tile = nullptr;
  TWorld() {
    // The host is global and keeps the address of this struct's prompt, so two worlds must not be
    // alive at once.
    model::DataHost().Prompt = &Prompt;
    auto* sales = Make<TIntTable>("TIntTable", "TableSales", "Sales");
    sales->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    sales->AddColumn(client::fkString, client::fcSum, "Channel", "");
    sales->AddColumn(client::fkDouble, client::fcSum, "Revenue", "");
    sales->AddColumn(client::fkDimension, client::fcSum, "Product", "");
    sales->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    // Costs is created after TableSales but expected first in the wizard's list, so a list in
    // creation order would fail the tests.
    auto* costs = Make<TIntTable>("TIntTable", "Costs", "Budget");
    costs->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    costs->AddColumn(client::fkDouble, client::fcSum, "Cost", "");
    // The spark grid has the same table as TableSales, so its absence from the list must come from
    // its kind and not from a missing table.
    Make<model::TComponent>("TIntSpark", "SparkSales", "Sales");
    Tile = Make<TIntTile>("TIntTile", "Tile1", "");
    // Building the worksheet may mark it modified; clearing the flag here lets a later Modified()
    // speak for the wizard alone.
    Frame->SetModified(false);
  }
  ~TWorld() { model::DataHost() = {}; }
  // The cast is unchecked, so T and the class name must agree. An empty iTable leaves the "Table"
  // value unset, as for the tile.
  template <class T>
  T* Make(const char* iClass, const char* iName, const char* iTable) {
    auto* c = static_cast<T*>(Frame->CreateComponent(iClass, *Frame));
    c->SetName(iName);
    if (*iTable) c->SetValue("Table", iTable);
    return c;
  }
  // Stores the six parts of a link on the tile as sub-values under "Text1Link.", as if an earlier
  // run of the wizard had left them, then clears the modified flag so the setup does not count as
  // a change.
  void Link(const QString& iKind, const QString& iName, const QString& iField, const QStringList& iFilters,
            bool iUseName, const QString& iFormat) {
    const QString p = "Text1Link.";
    Tile->SetValue(p + "Kind", iKind);
    Tile->SetValue(p + "Name", iName);
    Tile->SetValue(p + "Field", iField);
    Tile->SetValue(p + "Filters", iFilters);
    Tile->SetValue(p + "UseName", iUseName);
    Tile->SetValue(p + "Format", iFormat);
    Frame->SetModified(false);
  }
  // Joins the six stored parts with bars so that one comparison covers the whole link. An empty
  // part leaves nothing between its bars: a cleared link with item names on reads
  // "dkNone||||True|#,##0".
  QString Written() const {
    const QString p = "Text1Link.";
    return QStringList{Tile->Value(p + "Kind").toString(),
                       Tile->Value(p + "Name").toString(),
                       Tile->Value(p + "Field").toString(),
                       Tile->Value(p + "Filters").toStringList().join(";"),
                       Tile->Value(p + "UseName").toBool() ? "True" : "False",
                       Tile->Value(p + "Format").toString()}
        .join("|");
  }
};

// Runs the moves, one word each: next, back, sum, value, object:<line>, field:<caption>,
// filter:<row>=<text>, format:<text>, default:<row>, usename, none, cancel.
void Run(TEditorDirectLinkForm& ioForm, const QStringList& iMoves) {
  // An unknown move ends Run through QFAIL, which returns from this function and not from the test
  // that called it.
  for (const QString& move : iMoves) {
    // Takes all text after the first colon, spaces included, and gives an empty string for a plain
    // word. "filter:0= North " yields "0= North ", which is split again at the first "=" into row
    // 0 and the text " North ".
    const QString arg = move.section(':', 1);
    // Objects and fields are looked up by their exact line, so an object needs its table in
    // brackets, as in "Costs (Budget)". With no match value(0) is null, and the list is left
    // without a current item.
    if (move == "next")
      ioForm.ButtonNextClick();
    else if (move == "back")
      ioForm.ButtonBackClick();
    else if (move == "sum")
      ioForm.RadioSum->setChecked(true);
    else if (move == "value")
      ioForm.RadioValue->setChecked(true);
    else if (move.startsWith("object:"))
      ioForm.ListObjects->setCurrentItem(ioForm.ListObjects->findItems(arg, Qt::MatchExactly).value(0));
    else if (move.startsWith("field:"))
      ioForm.ListFields->setCurrentItem(ioForm.ListFields->findItems(arg, Qt::MatchExactly).value(0));
    else if (move.startsWith("filter:"))
      ioForm.SetFilterText(arg.section('=', 0, 0).toInt(), arg.section('=', 1));
    else if (move.startsWith("format:"))
      ioForm.EditFormat->setText(arg);
    else if (move.startsWith("default:"))
      ioForm.ListFormats->setCurrentItem(ioForm.ListFormats->topLevelItem(arg.toInt()));
    else if (move == "usename")
      ioForm.EditUseName->toggle();
    else if (move == "none")
      ioForm.ButtonNoneClick();
    else if (move == "cancel")
      ioForm.reject();
    else
      QFAIL(qPrintable("unknown move " + move));
  }
}

QString Pictures() {
  // The folder is a sibling of the artifacts folder: with ZELQ_ARTIFACTS set to /a/b the pictures
  // land in /a/screenshots/plink. When the variable is not set, the temporary folder takes its
  // place.
  const QString dir =
      QDir(qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath())).absoluteFilePath("../screenshots/plink");
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

// The slots share no worksheet: each one that needs a TWorld builds its own, so they can run alone
// or in another order.
class DirectLinkEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Runs once before the first test, so that texts which follow the default locale do not depend
  // on the machine.
  void initTestCase() { QLocale::setDefault(QLocale::English); }

  // Page moves and entries, from a link as it was, to the link written.
  void movesWriteTheLink_data() {
    QTest::addColumn<QStringList>("link");  // kind, name, field, filters (";"), use name, format
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("modified");
    // A tile without a link: no kind, name, field or filters, but a format, which the wizard
    // carries through to the end when nobody changes it.
    const QStringList empty{"dkNone", "", "", "", "False", "#,##0"};
    // "Gone" is no column of TableSales. Rows that finish the wizard expect this filter to be
    // dropped, while the cancelled row expects it to be still there.
    const QStringList sum{"dkSum", "TableSales", "Amount", "Region=North;Product=P1;Gone=x", "True", "#,##0.0"};
    // Five "next" moves make a full run: functions, objects, fields and filters are left in turn,
    // and the fifth finishes on the format page. The typed " North " is written without its
    // spaces.
    QTest::newRow("value of the first object")
        << empty << QStringList{"next", "next", "next", "filter:0= North ", "next", "next"}
        << "dkValue|Costs|Cost|Region=North|False|#,##0" << true;
    // Row 1 of the filters is Product; two spaces typed there count as no text, so no "Product="
    // entry is written.
    QTest::newRow("object then field") << empty << QStringList{"next",        "object:TableSales (Sales)",
                                                               "next",        "field:Channel",
                                                               "next",        "filter:0= North ",
                                                               "filter:1=  ", "next",
                                                               "next"}
                                       << "dkValue|TableSales|Channel|Region=North|False|#,##0" << true;
    // Finishing counts as a change even when nothing was edited, so the worksheet is expected to
    // be marked modified.
    QTest::newRow("sum loads and finishes unchanged")
        << sum << QStringList{"next", "next", "next", "next", "next"}
        << "dkSum|TableSales|Amount|Region=North;Product=P1|True|#,##0.0" << true;
    // A sum on TableSales offers Amount and Revenue in that order. A page that simply took its
    // first line would write Amount here.
    QTest::newRow("the link's field, not the first")
        << QStringList{"dkSum", "TableSales", "Revenue", "", "False", "#,##0"}
        << QStringList{"next", "next", "next", "next", "next"} << "dkSum|TableSales|Revenue||False|#,##0" << true;
    // "usename" toggles the box, so it turns the loaded True into False. "default:2" counts from 0
    // and picks the third format.
    QTest::newRow("default format, item names off")
        << sum << QStringList{"next", "next", "next", "usename", "next", "default:2", "next"}
        << "dkSum|TableSales|Amount|Region=North;Product=P1|False|#,##0.00" << true;
    // The two "back" moves lead from format over filters to fields. Coming forward again must not
    // reload "#,##0.0" over the typed text.
    QTest::newRow("back from format keeps the text")
        << sum << QStringList{"next", "next", "next", "next", "format:0.0 x", "back", "back", "next", "next", "next"}
        << "dkSum|TableSales|Amount|Region=North;Product=P1|True|0.0 x" << true;
    // Texts typed for a field stay when another object lists it again.
    QTest::newRow("filters kept across objects")
        << sum << QStringList{"next", "next", "next", "filter:0=South", "back", "back", "object:Costs (Budget)", "next",
                              "next", "next", "next"}
        << "dkSum|Costs|Cost|Region=South|True|#,##0.0" << true;
    // Channel is a string column, offered for a direct value but not for a sum, so the choice
    // falls to Amount, the first field left.
    QTest::newRow("value to sum drops the text field")
        << QStringList{"dkValue", "TableSales", "Channel", "", "False", "#,##0"}
        << QStringList{"sum", "next", "next", "next", "next", "next"} << "dkSum|TableSales|Amount||False|#,##0" << true;
    // No component is called "Nobody", so the objects page falls back to its first line, Costs.
    QTest::newRow("missing object gives the first")
        << QStringList{"dkSum", "Nobody", "Cost", "", "False", "#,##0"}
        << QStringList{"next", "next", "next", "next", "next"} << "dkSum|Costs|Cost||False|#,##0" << true;
    // The none button closes the wizard as accepted from a middle page. It empties kind, name,
    // field and filters and puts the format back to "#,##0", but leaves the item names setting as
    // it was.
    QTest::newRow("none") << sum << QStringList{"next", "next", "none"} << "dkNone||||True|#,##0" << true;
    // Entries live in the form until it finishes, so a cancel after several pages leaves each of
    // the six stored parts untouched.
    QTest::newRow("cancel") << sum << QStringList{"next", "next", "sum", "next", "cancel"}
                            << "dkSum|TableSales|Amount|Region=North;Product=P1;Gone=x|True|#,##0.0" << false;
  }
  void movesWriteTheLink() {
    QFETCH(QStringList, link);
    QFETCH(QStringList, moves);
    QFETCH(QString, written);
    QFETCH(bool, modified);
    TWorld w;
    // An empty filter text needs its own case, because splitting an empty string gives a list with
    // one empty entry and not an empty list.
    w.Link(link[0], link[1], link[2], link[3].isEmpty() ? QStringList() : link[3].split(';'), link[4] == "True",
           link[5]);
    TEditorDirectLinkForm form;
    form.LoadDirectLink(model::TInspectorTarget(w.Tile), "Text1Link");
    Run(form, moves);
    QCOMPARE(w.Written(), written);
    QCOMPARE(w.Frame->Modified(), modified);
    // One column serves both checks: rows that change the worksheet must end accepted, and the
    // cancelled row rejected.
    QCOMPARE(form.result(), int(modified ? QDialog::Accepted : QDialog::Rejected));
  }

  // What each step offers, and the buttons as the steps go.
  void stepsOfferTheirLists() {
    TWorld w;
    TEditorDirectLinkForm form;
    form.LoadDirectLink(model::TInspectorTarget(w.Tile), "Text1Link");
    QCOMPARE(form.windowTitle(), QString("Link"));
    // isHidden is true when the bar itself was hidden, even though the form has not been shown
    // yet; isVisible would be false here for any child.
    QVERIFY(form.TabControl->tabBar()->isHidden());
    QCOMPARE(form.Step(), int(TEditorDirectLinkForm::stFunctions));
    QVERIFY(!form.ButtonBack->isEnabled());
    QVERIFY(form.RadioValue->isChecked());
    // Tables, trees, charts and values answer direct values; spark grids and tiles do not.
    QCOMPARE(form.Objects(), (QStringList{"Costs (Budget)", "TableSales (Sales)"}));
    // TableSales is chosen by hand because the first line, Costs, has a single number column and
    // would not show how the field list is filtered.
    Run(form, {"next", "object:TableSales (Sales)"});
    QVERIFY(form.ButtonBack->isEnabled());
    Run(form, {"next"});
    // The list is sorted by name and leaves out Region and Product, which are dimensions and turn
    // up as filters instead.
    QCOMPARE(form.Fields(), (QStringList{"Amount", "Channel", "Revenue"}));
    // Goes back to the first page and forward again without choosing an object, so the list
    // checked next also shows that TableSales stayed chosen.
    Run(form, {"back", "back", "sum", "next", "next"});
    QCOMPARE(form.Fields(), (QStringList{"Amount", "Revenue"}));
    Run(form, {"next"});
    // Filters follow the order of the table's columns, unlike the sorted field list, which would
    // put Product first.
    QCOMPARE(form.FilterFields(), (QStringList{"Region", "Product"}));
    QCOMPARE(form.GridFilters->currentRow(), 0);
    // Column 0 of the grid holds the field names, which the user must not be able to overwrite.
    QVERIFY(!(form.GridFilters->item(0, 0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(form.ButtonNext->text(), QString("Next"));
    Run(form, {"next"});
    QCOMPARE(form.ButtonNext->text(), QString("Finish"));
    QCOMPARE(form.ListFormats->topLevelItemCount(), 7);
    QCOMPARE(form.ListFormats->headerItem()->text(0), QString("Default"));
    // Picking a default copies its text to the edit and selects all of it, so that the next key
    // typed replaces it.
    Run(form, {"default:4"});
    QCOMPARE(form.EditFormat->text(), QString("#,##0 %"));
    QCOMPARE(form.EditFormat->selectedText(), QString("#,##0 %"));
    Run(form, {"back"});
    QCOMPARE(form.ButtonNext->text(), QString("Next"));
  }

  // Without a data component nothing can be chosen: the wizard says so and stays.
  void nothingSelectedStays() {
    TWorld w;
    // With both tables deleted only the spark grid and the tile are left, and neither is offered.
    delete w.Frame->FindComponent("TableSales");
    delete w.Frame->FindComponent("Costs");
    TEditorDirectLinkForm form;
    form.LoadDirectLink(model::TInspectorTarget(w.Tile), "Text1Link");
    Run(form, {"next"});
    QVERIFY(form.Objects().isEmpty());
    // The click must return false and leave the step alone. The list compared below holds exactly
    // one message, so opening the empty page gave none.
    QVERIFY(!form.ButtonNextClick());
    QCOMPARE(form.Step(), int(TEditorDirectLinkForm::stObjects));
    QCOMPARE(w.Prompt.Messages, QStringList{"Nothing selected."});
  }

  // The inspector's row opens the wizard; after OK the tile takes its links and the row
  // shows the link's caption.
  void inspectorRowShowsTheCaption() {
    TWorld w;
    const model::TInspectorTarget target(w.Tile);
    const model::TPropertyInfo* info = w.Tile->Class().Find("Text1Link");
    QVERIFY(info);
    // The row is found by the tile's class and the property together, the way the inspector looks
    // up the editor for a line.
    const widgets::TEditorRow* row = PresenterGui().FindEditor(w.Tile->Class(), *info);
    QVERIFY(row);
    QCOMPARE(row->Editor, QString("TEditorDirectLinkForm"));
    QVERIFY(row->Open);
    // A tile that was given no link yet has an empty caption. The value is read again for the
    // second call, since the call carries the value as it was when built.
    QCOMPARE(row->Text(widgets::TEditorCall{target, *info, w.Tile->Value("Text1Link")}), QString());
    w.Link("dkSum", "Costs", "Cost", {}, false, "#,##0");
    QCOMPARE(row->Text(widgets::TEditorCall{target, *info, w.Tile->Value("Text1Link")}), QString("Costs=Cost"));
  }

  void pagesAsPictures() {
    TWorld w;
    // Each part of the link is filled so that every page has something to show in its picture.
    w.Link("dkSum", "TableSales", "Amount", {"Region=North"}, true, "#,##0.0");
    TEditorDirectLinkForm form;
    form.LoadDirectLink(model::TInspectorTarget(w.Tile), "Text1Link");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The names must stay in the order of the wizard's steps, because the loop pairs them with the
    // pages by position.
    const char* const names[] = {"functions", "objects", "fields", "filters", "format"};
    for (const char* name : names) {
      form.grab().save(Pictures() + "/link-" + name + ".png");
      // Next is pressed after the first four pictures. On the format page it would finish the
      // wizard, so the fifth pass skips it.
      if (form.Step() < TEditorDirectLinkForm::stFormat) QVERIFY(form.ButtonNextClick());
    }
  }
};

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(DirectLinkEditorTest)
#include "DirectLinkEditorTest.moc"
