// The table view's editor: opened by a double click in design mode, its New, Copy, Delete and
// moves on the columns, bands, sums and filters, its cells and its check boxes, each changing
// the view (and marking the worksheet modified).
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "EditorsSupport.h"
#include "Table/Table.h"
#include "zelq/studio/TableViewEditor.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using namespace zelq::studio::testing;

namespace {

// Exercises the table view's editor against a small table view and checks each change in the view
// itself, not just on screen. A fresh TTableWorld per test supplies the view with two columns and
// a scripted field list, from which the editor fills its New menus. Commands are run either by
// calling the editor's methods or by triggering menu entries, and dialog answers are queued
// beforehand. Grid texts are read through the grid's model, so they are what a user would see. The
// last part runs one check box per data row in both directions.
QStringList Cells(const TEditorGrid& iGrid, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, iColumn).data().toString();
  return texts;
}

// Runs an entry of a menu without showing it. It has to return void, because QVERIFY2 and QFAIL
// leave the function with a plain return.
void Trigger(QWidget& iEditor, const QString& iMenu, const QString& iEntry) {
  QMenu* menu = iEditor.findChild<QMenu*>(iMenu);
  QVERIFY2(menu, qPrintable(iMenu));
  // Announces the menu as if it were opening, so entries that are filled in at that moment exist
  // before the search.
  emit menu->aboutToShow();
  // Searches nested menus too and takes the first entry whose text or object name matches.
  for (QAction* a : menu->findChildren<QAction*>())
    if (a->text() == iEntry || a->objectName() == iEntry) {
      a->trigger();
      return;
    }
  QFAIL(qPrintable("no entry " + iEntry + " in " + iMenu));
}

struct TTableWorld : TEditorWorld {
  TIntTable* Table = nullptr;
  TIntTableView* View = nullptr;
  TTableWorld() {
    // The first list names the columns of the reply, the second holds its records. Region and
    // Product are dimensions, Amount a number and Note a text, which decides the New list each one
    // appears in.
    Runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Product", "", "False"},
                                            {"Double", "Amount", "", "False"},
                                            {"String", "Note", "", "False"}},
                                           {}};
    Table = qobject_cast<TIntTable*>(Frame->CreateComponent("TIntTable", *Grid(), "Table"));
    Table->Init(Host);
    View = Table->GetView();
    View->SetValue("Table", "Sales");
    // Every test starts from these two: Region in row 0 and Amount in row 1.
    View->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    View->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
  }
};

}  // namespace

class TableViewEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Fixes the default locale, so texts formatted through it do not depend on the machine's
  // settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void opensOnADoubleClickInDesignMode() {
    TTableWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Table->DoubleClick(w.Host));
    w.Host.Design = true;
    QVERIFY(w.Table->DoubleClick(w.Host));
    auto* e = qobject_cast<TEditorTableForm*>(TEditorForm::FindEditor("EditorTableForm", w.View));
    QVERIFY(e);
    // The editor belongs to the view inside the table, although the double click went to the
    // table.
    QCOMPARE(e->TableView(), w.View);
    QCOMPARE(e->PageControl->count(), 6);
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->tabText(i);
    QCOMPARE(tabs, (QStringList{"Properties", "Columns", "Bands", "Footer Sums", "Group Sums", "Filters"}));
    // A second double click brings the same editor to the front.
    QVERIFY(w.Table->DoubleClick(w.Host));
    QCOMPARE(TEditorForm::FindEditor("EditorTableForm", w.View), e);
    e->resize(700, 420);
    e->show();
    Shoot(*e, "EditorTableForm");
    e->PageControl->setCurrentWidget(e->TabColumns);
    Shoot(*e, "EditorTableForm-Columns");
  }

  void columns() {
    TTableWorld w;
    auto* e = OpenEditor<TEditorTableForm>("EditorTableForm", *w.View, w.Host);
    QVERIFY(e);
    QCOMPARE(Cells(*e->GridColumnsView, 0), (QStringList{"Region", "Amount"}));
    QCOMPARE(Cells(*e->GridColumnsView, 2), (QStringList{"Dimension", "Number"}));
    // New lists come from the table's fields.
    w.Frame->SetModified(false);
    // Amount is already a column and may be added again: the captions become Region, Amount,
    // Amount, Note.
    Trigger(*e, "MenuColumnsNewDouble", "Amount");
    Trigger(*e, "MenuColumnsNewString", "Note");
    QCOMPARE(w.View->TableColumns().size(), std::size_t(4));
    QCOMPARE(w.View->TableColumns()[3]->Kind(), client::fkString);
    QVERIFY(w.Frame->Modified());
    // Copy asks for the caption; the copy stands right behind its column.
    e->GridColumnsView->FocusRow(1);
    // The answer must be queued before the command asks for it. Row 1 is copied, so Budget lands
    // at index 2.
    w.Answers << "Budget";
    e->CopyColumn();
    QCOMPARE(w.View->TableColumns()[2]->FieldCaption(), QString("Budget"));
    // A calculation asks for its caption and is a calculated column.
    w.Answers << "Share";
    // True asks for a calculated number. Share goes to the end, which makes six columns.
    e->NewCalculation(true);
    QCOMPARE(w.View->TableColumns().back()->Kind(), client::fkCalcDouble);
    // Cells write through: the caption, the width, editing.
    QVERIFY(e->GridColumnsView->Commit(0, e->GridColumnsView->ColumnOf("GridColumnsViewFieldCaption"), "Area"));
    QCOMPARE(w.View->Column(0)->FieldCaption(), QString("Area"));
    QVERIFY(e->GridColumnsView->Commit(1, e->GridColumnsView->ColumnOf("GridColumnsViewWidth"), 120));
    QCOMPARE(w.View->Column(1)->Value("Width").toLongLong(), 120LL);
    // The cell takes the word shown to the user, and the view stores a bool.
    QVERIFY(e->GridColumnsView->Commit(1, e->GridColumnsView->ColumnOf("GridColumnsViewEditing"), "Yes"));
    QVERIFY(w.View->Column(1)->Value("Options.Editing").toBool());
    // The Band cell chooses a band by its caption: none, or a caption that is no band's, takes
    // the column out of every band.
    const int band = e->GridColumnsView->ColumnOf("GridColumnsViewBand");
    const int caption = e->GridColumnsView->ColumnOf("GridColumnsViewFieldCaption");
    // Column(0) stays the same column throughout the loop, while its grid row may change with the
    // band. Its caption, now Area, is the key for finding that row.
    const QString moved = w.View->Column(0)->FieldCaption();
    // The texts alternate between leaving the band and returning to it, so every commit is a real
    // change. "Nowhere" gives -1 just as "<None>" does, and "Standard" gives 0.
    for (const auto& [text, index] :
         {std::pair{"Nowhere", -1LL}, {"Standard", 0LL}, {"<None>", -1LL}, {"Standard", 0LL}}) {
      // The rows go by band: the column's row is found by its caption.
      const int row = int(Cells(*e->GridColumnsView, caption).indexOf(moved));
      QVERIFY(row >= 0);
      // Checks the cell before the commit, hence the reversed look: a step about to give -1 must
      // still show Standard, and one about to give 0 must show <None>.
      QCOMPARE(Cells(*e->GridColumnsView, band).value(row), QString(index < 0 ? "Standard" : "<None>"));
      QVERIFY(e->GridColumnsView->Commit(row, band, QString(text)));
      QCOMPARE(w.View->Column(0)->Value("Position.BandIndex").toLongLong(), index);
    }
    // Moves within the band.
    e->GridColumnsView->FocusRow(0);
    // The loop ended with Area back in Standard, so the move takes it from the first place past
    // the other five columns.
    e->Move(*e->GridColumnsView, mvLast);
    QCOMPARE(w.View->TableColumns().back()->FieldCaption(), QString("Area"));
    // Delete.
    const std::size_t before = w.View->TableColumns().size();
    e->GridColumnsView->FocusRow(0);
    e->DeleteColumn();
    QCOMPARE(w.View->TableColumns().size(), before - 1);
  }

  void bandsSumsAndFilters() {
    TTableWorld w;
    auto* e = OpenEditor<TEditorTableForm>("EditorTableForm", *w.View, w.Host);
    QVERIFY(e);
    QCOMPARE(Cells(*e->GridBandsView, 0), QStringList{"Standard"});
    e->NewBand();
    QCOMPARE(w.View->Value("Bands").toList().size(), qsizetype(2));
    // The new band stands behind Standard, at index 1. The cell takes "Right" and the band stores
    // fkRight.
    QVERIFY(e->GridBandsView->Commit(1, e->GridBandsView->ColumnOf("GridBandsViewFixed"), "Right"));
    QCOMPARE(w.View->Value("Bands").toList()[1].toMap().value("FixedKind").toString(), QString("fkRight"));
    e->GridBandsView->FocusRow(1);
    e->DeleteBand();
    QCOMPARE(w.View->Value("Bands").toList().size(), qsizetype(1));
    // The first footer sum shows the footer; a second for the same column only focuses it.
    QVERIFY(!w.View->Value("OptionsView.Footer").toBool());
    e->AddAllSums(true);
    // Two columns but one sum: Amount gets one, the dimension Region does not.
    QCOMPARE(w.View->Value("Summary.FooterSummaryItems").toList().size(), qsizetype(1));
    QVERIFY(w.View->Value("OptionsView.Footer").toBool());
    // The check box must follow a change that the command made, not just a click on it.
    QVERIFY(e->findChild<QCheckBox*>("EditFooter")->isChecked());
    // Amount has its sum already, so nothing is added. Region then becomes the second item, as a
    // count, because it is no number.
    Trigger(*e, "MenuSumsNewList", "Amount");
    Trigger(*e, "MenuSumsNewList", "Region");
    const QVariantList sums = w.View->Value("Summary.FooterSummaryItems").toList();
    QCOMPARE(sums.size(), qsizetype(2));
    QCOMPARE(sums[1].toMap().value("Kind").toString(), QString("skCount"));
    QCOMPARE(Cells(*e->GridSumsView, 0), (QStringList{"Amount", "Region"}));
    // False means the group sums. Adding them makes the group footers visible, as the first footer
    // sum did for the footer.
    e->AddAllSums(false);
    QCOMPARE(w.View->Value("OptionsView.GroupFooters").toString(), QString("gfAlwaysVisible"));
    e->GridSumsView->FocusRow(0);
    // True picks the footer sums. One of the two remains.
    e->DeleteSum(true);
    QCOMPARE(w.View->Value("Summary.FooterSummaryItems").toList().size(), qsizetype(1));
    // Filters go through the view.
    w.Frame->CreateComponent("TIntItemsFilter", *w.Grid(), "Regions");
    QVERIFY(e->AddFilter("Regions"));
    // The same name in other letter case counts as a duplicate and is refused; the list keeps the
    // spelling added first.
    QVERIFY(!e->AddFilter("regions"));
    QCOMPARE(w.View->FilterNames(), QStringList{"Regions"});
    QVERIFY(e->DeleteFilter(0));
    QVERIFY(w.View->FilterNames().isEmpty());
  }

  // The check boxes of the Properties page write the view's options by their values.
  void properties_data() {
    // Qt Test pairs this function with properties() by name and runs that once per row. The column
    // names and types must match its QFETCH lines.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("on");
    QTest::addColumn<QVariant>("off");
    // Each row gives the box, the path of the option, and the values for checked and unchecked, in
    // that order.
    QTest::newRow("footer") << "EditFooter"
                            << "OptionsView.Footer" << QVariant(true) << QVariant(false);
    QTest::newRow("grid lines") << "EditGridLines"
                                << "OptionsView.GridLines" << QVariant("glBoth") << QVariant("glNone");
    // Options with more than two settings are stored as words, and the box switches between just
    // two of them.
    QTest::newRow("find panel") << "EditFindPanel"
                                << "FindPanel.DisplayMode" << QVariant("fpdmAlways") << QVariant("fpdmNever");
    QTest::newRow("filter box") << "EditFilterBox"
                                << "FilterBox.Visible" << QVariant("fvAlways") << QVariant("fvNever");
    QTest::newRow("group footers") << "EditGroupFooters"
                                   << "OptionsView.GroupFooters" << QVariant("gfAlwaysVisible")
                                   << QVariant("gfInvisible");
    // Unchecked is a setting of its own here: emInplace, not an empty value.
    QTest::newRow("edit form") << "EditEditForm"
                               << "OptionsBehavior.EditMode" << QVariant("emInplaceEditForm") << QVariant("emInplace");
    QTest::newRow("nulls") << "EditNulls"
                           << "Nulls" << QVariant(true) << QVariant(false);
    QTest::newRow("grouping box") << "EditGroupByBox"
                                  << "OptionsView.GroupByBox" << QVariant(true) << QVariant(false);
  }
  void properties() {
    QFETCH(QString, box);
    QFETCH(QString, path);
    QFETCH(QVariant, on);
    QFETCH(QVariant, off);
    TTableWorld w;
    auto* e = OpenEditor<TEditorTableForm>("EditorTableForm", *w.View, w.Host);
    QVERIFY(e);
    auto* check = e->findChild<QCheckBox*>(box);
    QVERIFY(check);
    // Flips the box twice, so both directions are covered whatever its first state. The expected
    // value follows the box: a footer that starts unchecked must give true, then false.
    check->setChecked(!check->isChecked());
    QCOMPARE(w.View->Value(path), check->isChecked() ? on : off);
    check->setChecked(!check->isChecked());
    QCOMPARE(w.View->Value(path), check->isChecked() ? on : off);
    QVERIFY(w.Frame->Modified());
  }
};

// Lets a caller run this class as one of several in a program. It creates no application object,
// so the caller needs a QApplication before calling. The result is 0 when all tests pass.
int RunTableViewEditorTest(int argc, char** argv) {
  TableViewEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "TableViewEditorTest.moc"
