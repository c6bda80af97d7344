// The collection editor beside the designer's inspector, on a tree's filter references: opened
// by the "..." of the inspector's Filters row (once per collection), its commands as a table of
// cases (what the list holds after each, which row has the focus, what the inspector reads, the
// undo step), the refill on the inspector's change notice, and what closing it leaves.
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "EditorsSupport.h"
#include "Table/Table.h"
#include "zelq/model/Filter.h"
#include "zelq/properties/CollectionItems.h"
#include "zelq/studio/CollectionEditor.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using inspector::TInspectorModel;
using model::TComponent;
using model::TInspectorTarget;

namespace {

QVariantList Filters(const QStringList& iNames) {
  QVariantList items;
  for (const QString& n : iNames) items << QVariantMap{{"Name", n}};
  return items;
}

QStringList Names(const TComponent& iComponent) {
  QStringList names;
  for (const QVariant& item : iComponent.Value("Filters").toList()) names << item.toMap().value("Name").toString();
  return names;
}

QStringList Texts(const TEditorGrid& iGrid) {
  QStringList texts;
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, 0).data().toString();
  return texts;
}

// What the inspector's Name row shows in its "All" view (a filter reference's default list
// shows no row).
QString InspectorName(inspector::TDesignInspector& iInspector) {
  iInspector.LoadAll();
  const QModelIndex row = iInspector.Model().IndexOf("Name", 1);
  return row.isValid() ? row.data().toString() : QString("(no row)");
}

struct TTreeWorld : TEditorWorld {
  TComponent* Tree = Frame->CreateComponent("TIntTree", *Grid(), "TreeTrade");
  TTreeWorld() { InstallCollectionEditor(); }
  // The editor as the inspector's Filters row opens it, in the "All" view.
  TEditorCollectionForm* OpenFilters() {
    Inspector.Load(Tree);
    Inspector.LoadAll();
    if (!Inspector.EditRow("Filters")) return nullptr;
    return TEditorCollectionForm::Find(Tree, "Filters");
  }
};

int CollectionWindows() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TEditorCollectionForm*>(w) && w->isVisible()) ++count;
  return count;
}

}  // namespace

class CollectionEditorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { StartEditorTests(); }

  // The Filters row of the "All" view opens the window on the tree's references; a second
  // press brings the same window to the front.
  void opensFromTheInspectorRow() {
    TTreeWorld w;
    w.Frame->SetProperty(*w.Tree, "Filters", Filters({"FilterArea", "FilterYear"}));
    w.Inspector.Load(w.Tree);
    QVERIFY2(!w.Inspector.Model().IndexOf("Filters").isValid(), "the default list shows no Filters row");
    TEditorCollectionForm* e = w.OpenFilters();
    QVERIFY(e);
    QCOMPARE(e->objectName(), QString("EditorCollectionForm"));
    QCOMPARE(e->windowTitle(), QString("TreeTrade.Filters"));
    QCOMPARE(Texts(*e->GridItemsView), (QStringList{"0 - TIntFilterItem", "1 - TIntFilterItem"}));
    QVERIFY(e->GridItemsView->horizontalHeader()->isHidden());
    // The first item is focused and shown by the inspector, and the handles are gone.
    QCOMPARE(e->GridItemsView->FocusedRow(), 0);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Tree, "Filters", 0));
    QCOMPARE(InspectorName(w.Inspector), QString("FilterArea"));
    QCOMPARE(e->BarItems->windowTitle(), QString("Items"));
    QStringList bar;
    for (QAction* a : e->BarItems->actions()) {
      if (a->isSeparator()) continue;
      bar << a->objectName() + ":" + a->text();
      QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
      QCOMPARE(a->toolTip(), a->text());
    }
    QCOMPARE(bar, (QStringList{"MenuNew:New", "MenuDelete:Delete", "MenuFirst:First", "MenuUp:Up", "MenuDown:Down",
                               "MenuLast:Last"}));
    QVERIFY(e->PopupItems->findChild<QAction*>("MenuPopupDelete"));
    QVERIFY(e->StatusBar->findChild<QPushButton*>("ButtonClose"));
    Shoot(*e, "EditorCollectionForm");
    // Again from the inspector, now showing the tree once more: the same window.
    QVERIFY(w.OpenFilters() == e);
    QCOMPARE(CollectionWindows(), 1);
    // A locked worksheet opens none.
    w.CloseAll();
    w.Frame->SetLocked(true);
    QVERIFY(!w.OpenFilters());
    QCOMPARE(CollectionWindows(), 0);
  }

  // A collection inside a nested object (a table's footer summaries): the caption names the
  // collection, the window edits it by its whole path.
  void nestedCollection() {
    TTreeWorld w;
    auto* table = qobject_cast<TIntTable*>(w.Frame->CreateComponent("TIntTable", *w.Grid(), "TableTrade"));
    QVERIFY(table);
    table->Init(w.Host);
    TComponent* view = table->GetView();
    w.Inspector.Load(view);
    w.Inspector.LoadAll();
    QVERIFY(w.Inspector.EditRow("FooterSummaryItems"));
    TEditorCollectionForm* e = TEditorCollectionForm::Find(view, "Summary.FooterSummaryItems");
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), view->Name() + ".FooterSummaryItems");
    e->BarItems->findChild<QAction*>("MenuNew")->trigger();
    QCOMPARE(view->Value("Summary.FooterSummaryItems").toList().size(), 1);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(view, "Summary.FooterSummaryItems", 0));
  }

  // Every command on a list of references with one row focused (none: the focus alone): the list after it, the row
  // focused then and the item the inspector reads (-1: none), and whether it was one edit.
  void commands_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("focused");
    QTest::addColumn<bool>("edited");
    const QStringList abc{"A", "B", "C"};
    // Focusing a row alone: the inspector reads its item, nothing is edited.
    QTest::newRow("select the middle") << abc << 1 << "" << abc << 1 << false;
    QTest::newRow("select the last") << abc << 2 << "" << abc << 2 << false;
    QTest::newRow("new into none") << QStringList() << -1 << "MenuNew" << QStringList{""} << 0 << true;
    QTest::newRow("new after two") << QStringList{"A", "B"} << 0 << "MenuNew" << QStringList{"A", "B", ""} << 2 << true;
    QTest::newRow("delete the first") << abc << 0 << "MenuDelete" << QStringList{"B", "C"} << 0 << true;
    QTest::newRow("delete the middle") << abc << 1 << "MenuDelete" << QStringList{"A", "C"} << 0 << true;
    QTest::newRow("delete the last") << abc << 2 << "MenuDelete" << QStringList{"A", "B"} << 1 << true;
    QTest::newRow("delete the only") << QStringList{"A"} << 0 << "MenuDelete" << QStringList() << -1 << true;
    QTest::newRow("delete by key") << abc << 1 << "Delete key" << QStringList{"A", "C"} << 0 << true;
    QTest::newRow("delete by pop-up") << abc << 2 << "MenuPopupDelete" << QStringList{"A", "B"} << 1 << true;
    QTest::newRow("delete in none") << QStringList() << -1 << "MenuDelete" << QStringList() << -1 << false;
    QTest::newRow("first") << abc << 2 << "MenuFirst" << QStringList{"C", "A", "B"} << 0 << true;
    QTest::newRow("up") << abc << 1 << "MenuUp" << QStringList{"B", "A", "C"} << 0 << true;
    QTest::newRow("down") << abc << 1 << "MenuDown" << QStringList{"A", "C", "B"} << 2 << true;
    QTest::newRow("last") << abc << 0 << "MenuLast" << QStringList{"B", "C", "A"} << 2 << true;
    QTest::newRow("first on the first") << abc << 0 << "MenuFirst" << abc << 0 << false;
    QTest::newRow("up on the first") << abc << 0 << "MenuUp" << abc << 0 << false;
    QTest::newRow("down on the last") << abc << 2 << "MenuDown" << abc << 2 << false;
    QTest::newRow("last on the last") << abc << 2 << "MenuLast" << abc << 2 << false;
  }
  void commands() {
    QFETCH(QStringList, names);
    QFETCH(int, focus);
    QFETCH(QString, command);
    QFETCH(QStringList, after);
    QFETCH(int, focused);
    QFETCH(bool, edited);
    TTreeWorld w;
    if (!names.isEmpty()) w.Frame->SetProperty(*w.Tree, "Filters", Filters(names));
    TEditorCollectionForm* e = w.OpenFilters();
    QVERIFY(e);
    if (focus >= 0) e->GridItemsView->FocusRow(focus);
    QCOMPARE(e->GridItemsView->FocusedRow(), focus);
    w.Frame->SetModified(false);
    const int undo = w.Frame->UndoCount();
    if (command.isEmpty()) {
    } else if (command == "Delete key") {
      e->GridItemsView->setFocus();
      QTest::keyClick(e->GridItemsView, Qt::Key_Delete);
    } else if (command == "MenuPopupDelete") {
      e->PopupItems->findChild<QAction*>(command)->trigger();
    } else {
      e->BarItems->findChild<QAction*>(command)->trigger();
    }
    QCOMPARE(Names(*w.Tree), after);
    QCOMPARE(e->GridItemsView->RowCount(), int(after.size()));
    QCOMPARE(e->GridItemsView->FocusedRow(), focused);
    if (focused < 0) {
      QVERIFY(!w.Inspector.ActiveObject().Valid());
    } else {
      QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Tree, "Filters", focused));
      QCOMPARE(InspectorName(w.Inspector), after[focused]);
    }
    QCOMPARE(w.Frame->UndoCount(), undo + (edited ? 1 : 0));
    QCOMPARE(w.Frame->Modified(), edited);
  }

  // The road of a new reference: New, its name typed into the inspector, the list refilled by
  // the inspector's notice, as after a change made elsewhere; each step undoes on its own.
  void newReferenceNamedInTheInspector() {
    TTreeWorld w;
    TEditorCollectionForm* e = w.OpenFilters();
    QVERIFY(e);
    QCOMPARE(e->GridItemsView->RowCount(), 0);
    e->BarItems->findChild<QAction*>("MenuNew")->trigger();
    QVERIFY(!w.Inspector.Model().IndexOf("Name").isValid());
    w.Inspector.LoadAll();
    QVERIFY(w.Inspector.Model().setData(w.Inspector.Model().IndexOf("Name", 1), "FilterArea"));
    QCOMPARE(Names(*w.Tree), QStringList{"FilterArea"});
    // A reference added behind the window's back shows once the inspector tells of a change.
    w.Frame->SetProperty(*w.Tree, "Filters", Filters({"FilterArea", "FilterYear"}));
    QCOMPARE(e->GridItemsView->RowCount(), 1);
    w.Inspector.UpdateEditors();
    QCOMPARE(Texts(*e->GridItemsView), (QStringList{"0 - TIntFilterItem", "1 - TIntFilterItem"}));
    QCOMPARE(e->GridItemsView->FocusedRow(), 0);
    // With the inspector on the tree itself, a refill focuses no row, and activating the window
    // keeps the tree in the inspector.
    w.Inspector.Load(w.Tree);
    w.Inspector.UpdateEditors();
    QCOMPARE(e->GridItemsView->FocusedRow(), -1);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(e, &activate);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Tree));
    w.CloseAll();
    // An undo reads the worksheet anew: the tree is another object then.
    QVERIFY(w.Frame->Undo());
    QCOMPARE(Names(*w.Frame->FindComponent("TreeTrade")), QStringList{"FilterArea"});
    QVERIFY(w.Frame->Undo());
    QCOMPARE(Names(*w.Frame->FindComponent("TreeTrade")), QStringList{""});
  }

  // A reference just made by New names no filter yet: the component's request passes it over
  // instead of stopping with "Filter "" not found.", and asks the filters named.
  void unnamedReferenceAsksNothing() {
    TTreeWorld w;
    TComponent* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Grid(), "FilterArea");
    QVERIFY(filter);
    filter->SetValue("Reference", "Area");
    filter->SetValue("Items", QStringList{"Spain"});
    std::vector<std::string> lines;
    QVERIFY(model::AddFilters(w.Tree, {"", "FilterArea", " "}, lines));
    QCOMPARE(lines, std::vector<std::string>{"FILTER=[Area].[Spain]"});
    lines.clear();
    QVERIFY(!model::AddFilters(w.Tree, {"FilterYear"}, lines));
  }

  // The window's place is kept per collection class: a tree's and a table's filter references
  // share it, a window of another collection class does not.
  void placeKeptPerCollectionClass() {
    client::TIniStore store;
    inspector::SetEditorStore({[&] { return store; }, [&](const client::TIniStore& s) { store = s; }});
    TTreeWorld w;
    TEditorCollectionForm* e = w.OpenFilters();
    QVERIFY(e);
    e->move(110, 80);
    const QRect placed = e->geometry();
    e->ButtonClose->click();
    QCoreApplication::processEvents();
    QCOMPARE(store.ReadInteger("Editor\\TIntFilterCollection", "Left", -1), placed.left());
    QCOMPARE(store.ReadInteger("Editor\\TIntFilterCollection", "Page", 0), -1);
    e = w.OpenFilters();
    QVERIFY(e);
    // Kept on the screen: a place that does not fit (a small screen at twice the size) moves.
    if (QGuiApplication::primaryScreen()->availableGeometry().contains(placed)) QCOMPARE(e->geometry(), placed);
    w.CloseAll();
    inspector::SetEditorStore({});
  }

  // Closed by the user the window empties the selection and the inspector; closed by the
  // inspector (its CloseEditors, a Clear that closes them) it leaves both alone.
  void closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("byUser");
    QTest::newRow("Close button") << "button" << true;
    QTest::newRow("close box") << "box" << true;
    QTest::newRow("inspector closes its editors") << "editors" << false;
    QTest::newRow("inspector cleared with its editors") << "clear" << false;
  }
  void closing() {
    QFETCH(QString, how);
    QFETCH(bool, byUser);
    TTreeWorld w;
    w.Frame->SetProperty(*w.Tree, "Filters", Filters({"A", "B"}));
    TEditorCollectionForm* e = w.OpenFilters();
    QVERIFY(e);
    e->GridItemsView->FocusRow(1);
    QPointer<TEditorCollectionForm> alive(e);
    if (how == "button")
      e->ButtonClose->click();
    else if (how == "box")
      e->close();
    else if (how == "editors")
      w.Inspector.CloseEditors();
    else
      w.Inspector.Clear(true);
    QCoreApplication::processEvents();
    QVERIFY(!alive);
    QVERIFY(!TEditorCollectionForm::Find(w.Tree, "Filters"));
    QCOMPARE(w.SelectionCleared, byUser ? 1 : 0);
    if (byUser || how == "clear")
      QVERIFY(!w.Inspector.ActiveObject().Valid());
    else
      QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Tree, "Filters", 1));
    QCOMPARE(w.Inspector.Listeners().Count(), 0);
  }
};

int RunCollectionEditorTest(int argc, char** argv) {
  CollectionEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CollectionEditorTest.moc"
