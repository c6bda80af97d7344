// The gauge's editor and its scales' captions and ranges windows, on a gauge of a worksheet
// beside the designer's inspector: the windows as the inspector's rows of a scale open them,
// their New as a table of cases (what the last range leaves to the next), their cells (texts
// that are no number), deleting what the inspector shows, closing; the editor's pages, its
// Scales cells by kind, the New list of scales through the kind dialog, the drops, and a gauge
// edited there that reads back from its text as it was; its Fields commands.
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "EditorsSupport.h"
#include "Gauge/Gauge.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/GaugeEditor.h"
#include "zelq/studio/GaugeListEditors.h"
#include "zelq/studio/StudioClasses.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using model::TComponent;
using model::TInspectorTarget;

namespace {

struct TGaugeWorld : TEditorWorld {
  TIntGauge* Gauge = nullptr;
  TGaugeWorld() {
    InstallCollectionEditor();
    Gauge = qobject_cast<TIntGauge*>(Frame->CreateComponent("TIntGauge", *Grid(), "GaugeSales"));
    model::TRecordingDesignHost quiet;
    Gauge->Init(quiet);
    Gauge->SetValue("Table", "Sales");
    Gauge->AddField(client::fkDouble, client::fcSum, "", "Revenue");
    Gauge->AddField(client::fkDouble, client::fcCountItems, "Customers", "Customer");
  }
  TIntGaugeScale* Scale(int iKind = gauge::skCircularHalf, const QString& iCaption = "Revenue") {
    return Gauge->AddScale(iKind, iCaption);
  }
  // The window the inspector's row of the scale opens, in the default list.
  template <class T>
  T* OpenRow(TComponent* iScale, const QString& iRow) {
    Inspector.Load(iScale);
    if (!Inspector.EditRow(iRow)) return nullptr;
    return qobject_cast<T*>(TEditorCollectionForm::Find(iScale, iRow));
  }
  TEditorGaugeForm* OpenEditor() { return testing::OpenEditor<TEditorGaugeForm>("EditorGaugeForm", *Gauge, Host); }
};

QVariantMap Item(const TComponent& iScale, const QString& iCollection, int iIndex) {
  return iScale.Value(iCollection).toList().value(iIndex).toMap();
}

QStringList Row(const TEditorGrid& iGrid, int iRow) {
  QStringList texts;
  for (int c = 0; c < iGrid.ColumnCount(); ++c) texts << iGrid.model()->index(iRow, c).data().toString();
  return texts;
}

int Column(const TEditorGrid& iGrid, const QString& iName) { return iGrid.ColumnOf(iName); }

QStringList BarNames(QToolBar& iBar) {
  QStringList names;
  for (QAction* a : iBar.actions())
    if (!a->isSeparator()) names << (a->objectName().isEmpty() ? a->text() : a->objectName());
  return names;
}

}  // namespace

class GaugeEditorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    StartEditorTests();
    gauge::SetAnimationTime(0);
  }

  // The inspector's Captions and Ranges rows of a scale open their windows, once per scale;
  // a window of another scale opens 24 pixels right and down of one at the same place.
  void windowsFromTheInspector() {
    TGaugeWorld w;
    TIntGaugeScale* first = w.Scale();
    TIntGaugeScale* second = w.Scale(gauge::skLinear);
    w.Frame->SetProperty(*first, "Ranges", QVariantList{QVariantMap{{"ValueStart", 10.0}, {"ValueEnd", 50.0}}});
    auto* ranges = w.OpenRow<TEditorGaugeRangesForm>(first, "Ranges");
    QVERIFY(ranges);
    QCOMPARE(ranges->objectName(), QString("EditorGaugeRangesForm"));
    QCOMPARE(ranges->windowTitle(), QString("Ranges"));
    QCOMPARE(ranges->BarItems->objectName(), QString("BarRanges"));
    QCOMPARE(ranges->BarItems->windowTitle(), QString("Ranges"));
    QCOMPARE(BarNames(*ranges->BarItems),
             (QStringList{"MenuNew", "MenuDelete", "MenuFirst", "MenuUp", "MenuDown", "MenuLast"}));
    QVERIFY(!ranges->GridItemsView->horizontalHeader()->isHidden());
    QCOMPARE(Row(*ranges->GridItemsView, 0), (QStringList{"10", "50", "0.1", "Office Green"}));
    // The first range is focused and the inspector shows it.
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(first, "Ranges", 0));
    Shoot(*ranges, "EditorGaugeRangesForm");
    QVERIFY(w.OpenRow<TEditorGaugeRangesForm>(first, "Ranges") == ranges);

    auto* captions = w.OpenRow<TEditorGaugeCaptionsForm>(first, "Captions");
    QVERIFY(captions);
    QCOMPARE(captions->windowTitle(), QString("Captions"));
    QCOMPARE(captions->BarItems->objectName(), QString("BarCaptions"));
    QCOMPARE(captions->GridItemsView->RowCount(), 0);
    captions->BarItems->findChild<QAction*>("MenuNew")->trigger();
    QCOMPARE(Row(*captions->GridItemsView, 0), (QStringList{"Caption", "0.5", "0.5"}));
    Shoot(*captions, "EditorGaugeCaptionsForm");
    // Another scale's captions window, where the first one stands.
    w.CloseAll();
    client::TIniStore store;
    store.WriteInteger("Editor\\TIntGaugeCaptionCollection", "Left", 60);
    store.WriteInteger("Editor\\TIntGaugeCaptionCollection", "Top", 50);
    inspector::SetEditorStore({[&] { return store; }, [](const client::TIniStore&) {}});
    captions = w.OpenRow<TEditorGaugeCaptionsForm>(first, "Captions");
    QVERIFY(captions);
    const QPoint placed = captions->geometry().topLeft();
    auto* other = w.OpenRow<TEditorGaugeCaptionsForm>(second, "Captions");
    inspector::SetEditorStore({});
    QVERIFY(other && other != captions);
    // Kept on the screen: on a small one (twice the size) the window moves to fit instead.
    if (QGuiApplication::primaryScreen()->availableGeometry().contains(
            QRect(placed + QPoint(24, 24), other->frameGeometry().size())))
      QCOMPARE(other->geometry().topLeft(), placed + QPoint(24, 24));
    // A locked worksheet opens nothing.
    w.CloseAll();
    w.Frame->SetLocked(true);
    QVERIFY(!TEditorGaugeRangesForm::Open(w.Host.Context, first));
  }

  // New in each window: the item added after the ones there, the one the inspector shows then.
  void newItems_data() {
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QVariantMap>("added");
    auto range = [](double iStart, double iEnd, double iWidth, qlonglong iColor = 0xFF00B050LL) {
      return QVariantMap{{"ValueStart", iStart}, {"ValueEnd", iEnd}, {"WidthFactor", iWidth}, {"Color", iColor}};
    };
    QTest::newRow("first range") << "Ranges" << QVariantList() << range(0, 100, 0.1);
    QTest::newRow("after 20 to 60") << "Ranges" << QVariantList{range(0, 20, 0.2, 0xFFFF0000LL), range(20, 60, 0.3)}
                                    << range(60, 100, 0.3);
    QTest::newRow("after an end beyond 100")
        << "Ranges" << QVariantList{range(50, 120, 0.2, 0xFFFF0000LL)} << range(120, 120, 0.2);
    QTest::newRow("after a range of defaults") << "Ranges" << QVariantList{QVariantMap()} << range(0, 100, 0.1);
    QTest::newRow("a caption") << "Captions" << QVariantList{QVariantMap{{"Text", "Sales"}}}
                               << QVariantMap{{"Text", "Caption"}};
  }
  void newItems() {
    QFETCH(QString, collection);
    QFETCH(QVariantList, before);
    QFETCH(QVariantMap, added);
    TGaugeWorld w;
    TIntGaugeScale* scale = w.Scale();
    if (!before.isEmpty()) w.Frame->SetProperty(*scale, collection, before);
    TEditorCollectionForm* e = w.OpenRow<TEditorCollectionForm>(scale, collection);
    QVERIFY(e);
    w.Frame->SetModified(false);
    const int undo = w.Frame->UndoCount();
    e->BarItems->findChild<QAction*>("MenuNew")->trigger();
    const int index = int(before.size());
    QCOMPARE(scale->Value(collection).toList().size(), before.size() + 1);
    for (auto it = added.begin(); it != added.end(); ++it)
      QVERIFY2(TInspectorTarget(scale, collection, index).Value(it.key()) == it.value(),
               qPrintable(it.key() + ": " + TInspectorTarget(scale, collection, index).Value(it.key()).toString()));
    QCOMPARE(e->GridItemsView->FocusedRow(), index);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(scale, collection, index));
    QCOMPARE(w.Frame->UndoCount(), undo + 1);
    QVERIFY(w.Frame->Modified());
  }

  // The caption a New gives is "Caption" in the language of the program.
  void newCaptionInGerman() {
    ApplyStudioLanguage(0);
    {
      TGaugeWorld w;
      TIntGaugeScale* scale = w.Scale();
      auto* e = w.OpenRow<TEditorGaugeCaptionsForm>(scale, "Captions");
      QVERIFY(e);
      QCOMPARE(e->windowTitle(), QString("Beschriftungen"));
      e->BarItems->findChild<QAction*>("MenuNew")->trigger();
      QCOMPARE(Item(*scale, "Captions", 0).value("Text").toString(), QString("Beschriftung"));
      QCOMPARE(e->GridItemsView->model()->headerData(1, Qt::Horizontal).toString(), QString("Position X"));
    }
    ApplyStudioLanguage(-1);
  }

  // The cells: what a committed text stores, and what the list shows then.
  void cells_data() {
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("caption text") << "Captions"
                                  << "GridItemsViewText" << QVariant("Sales") << "Text" << QVariant("Sales");
    QTest::newRow("position X number") << "Captions"
                                       << "GridItemsViewPositionX" << QVariant("0.25")
                                       << "OptionsLayout.CenterPositionFactorX" << QVariant(0.25);
    QTest::newRow("position X no number")
        << "Captions"
        << "GridItemsViewPositionX" << QVariant("left") << "OptionsLayout.CenterPositionFactorX" << QVariant(0.5);
    QTest::newRow("position Y from the spin")
        << "Captions"
        << "GridItemsViewPositionY" << QVariant(0.8) << "OptionsLayout.CenterPositionFactorY" << QVariant(0.8);
    QTest::newRow("start") << "Ranges"
                           << "GridItemsViewStart" << QVariant("12.5") << "ValueStart" << QVariant(12.5);
    QTest::newRow("end no number") << "Ranges"
                                   << "GridItemsViewEnd" << QVariant("high") << "ValueEnd" << QVariant(0.0);
    QTest::newRow("width no number") << "Ranges"
                                     << "GridItemsViewWidth" << QVariant("wide") << "WidthFactor" << QVariant(0.0);
    // Red in the studio's colour (low byte red) is an opaque red range.
    QTest::newRow("color") << "Ranges"
                           << "GridItemsViewColor" << QVariant(qlonglong(0x0000FF)) << "Color"
                           << QVariant(qlonglong(0xFFFF0000LL));
    QTest::newRow("default color") << "Ranges"
                                   << "GridItemsViewColor" << QVariant(qlonglong(0x20000000)) << "Color"
                                   << QVariant(qlonglong(0));
  }
  void cells() {
    QFETCH(QString, collection);
    QFETCH(QString, column);
    QFETCH(QVariant, typed);
    QFETCH(QString, property);
    QFETCH(QVariant, stored);
    TGaugeWorld w;
    TIntGaugeScale* scale = w.Scale();
    w.Frame->SetProperty(*scale, collection,
                         QVariantList{QVariantMap{{"Text", "Old"},
                                                  {"ValueEnd", 30.0},
                                                  {"WidthFactor", 0.2},
                                                  {"OptionsLayout.CenterPositionFactorX", 0.1}},
                                      QVariantMap{{"Text", "Other"}}});
    TEditorCollectionForm* e = w.OpenRow<TEditorCollectionForm>(scale, collection);
    QVERIFY(e);
    const QVariantMap other = Item(*scale, collection, 1);
    const int undo = w.Frame->UndoCount();
    QVERIFY(e->GridItemsView->Commit(0, Column(*e->GridItemsView, column), typed));
    QCOMPARE(TInspectorTarget(scale, collection, 0).Value(property), stored);
    QCOMPARE(w.Frame->UndoCount(), undo + 1);
    QCOMPARE(scale->Value(collection).toList().size(), 2);
    // The other item is as it was.
    QCOMPARE(Item(*scale, collection, 1), other);
    // The list shows the item as it is now.
    const int c = Column(*e->GridItemsView, column);
    QCOMPARE(e->GridItemsView->model()->index(0, c).data(Qt::EditRole),
             property == "Color" ? QVariant(RangeColorToColor(stored.toLongLong())) : stored);
  }

  // Deleting what the inspector shows: the only item leaves the inspector empty, the first of
  // several the item that then has the focus; closing with the close box empties it too.
  void deleteAndClose() {
    TGaugeWorld w;
    TIntGaugeScale* scale = w.Scale();
    w.Frame->SetProperty(*scale, "Ranges", QVariantList{QVariantMap{{"ValueEnd", 10.0}}});
    auto* e = w.OpenRow<TEditorGaugeRangesForm>(scale, "Ranges");
    QVERIFY(e);
    e->BarItems->findChild<QAction*>("MenuDelete")->trigger();
    QVERIFY(scale->Value("Ranges").toList().isEmpty());
    QVERIFY(!w.Inspector.ActiveObject().Valid());
    QCOMPARE(e->GridItemsView->FocusedRow(), -1);
    e->BarItems->findChild<QAction*>("MenuNew")->trigger();
    e->BarItems->findChild<QAction*>("MenuNew")->trigger();
    e->GridItemsView->FocusRow(0);
    e->BarItems->findChild<QAction*>("MenuDelete")->trigger();
    QCOMPARE(scale->Value("Ranges").toList().size(), 1);
    QCOMPARE(e->GridItemsView->FocusedRow(), 0);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(scale, "Ranges", 0));
    QCOMPARE(Item(*scale, "Ranges", 0).value("ValueStart").toDouble(), 100.0);
    QPointer<TEditorGaugeRangesForm> alive(e);
    e->close();
    QCoreApplication::processEvents();
    QVERIFY(!alive);
    QVERIFY(!w.Inspector.ActiveObject().Valid());
    QCOMPARE(w.SelectionCleared, 1);
  }

  // The editor's pages, its bars and grids, as the gauge's OpenEditor brings it.
  void editorPages() {
    TGaugeWorld w;
    w.Scale(gauge::skCircular, "Revenue");
    w.Scale(gauge::skDigital, "Customers");
    TEditorGaugeForm* e = w.OpenEditor();
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), QString("GaugeSales"));
    QStringList pages;
    for (int p = 0; p < e->PageControl->count(); ++p)
      pages << e->PageControl->widget(p)->objectName() + ":" + e->PageControl->tabText(p);
    QCOMPARE(pages,
             (QStringList{"TabProperties:Properties", "TabFields:Fields", "TabScales:Scales", "TabFilters:Filters"}));
    QVERIFY(e->findChild<QCheckBox*>("EditBorder"));
    QCOMPARE(Row(*e->GridFieldsView, 1), (QStringList{"Customers", "Customer", "Number", "None", "0", "No"}));
    QCOMPARE(Row(*e->GridScalesView, 0), (QStringList{"Revenue", "Circular", "0", "100", "0.5", "0.5", "0.5"}));
    QCOMPARE(Row(*e->GridScalesView, 1), (QStringList{"Customers", "Digital", "0", "0", "0.5", "0.5", "1.0"}));
    QCOMPARE(e->GridScalesView->model()->headerData(4, Qt::Horizontal).toString(), QString("Position X"));
    for (int p = 0; p < e->PageControl->count(); ++p) {
      e->PageControl->setCurrentIndex(p);
      Shoot(*e, "EditorGaugeForm" + e->PageControl->widget(p)->objectName());
    }
    // The Scales page shows the focused scale in the inspector.
    e->PageControl->setCurrentIndex(2);
    e->GridScalesView->FocusRow(1);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Gauge->ScaleAt(1)));
  }

  // A scale's number cells, by kind: what a typed text stores where.
  void scaleCells_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("properties");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    const int half = gauge::skCircularHalf, wide = gauge::skCircularWide, linear = gauge::skLinear,
              digital = gauge::skDigital;
    QTest::newRow("min") << half << "GridScalesViewMin"
                         << "-20" << QStringList{"OptionsView.MinValue"} << QVariant(-20.0) << "-20";
    QTest::newRow("max no number") << linear << "GridScalesViewMax"
                                   << "lots" << QStringList{"OptionsView.MaxValue"} << QVariant(0.5) << "0.5";
    QTest::newRow("digital min") << digital << "GridScalesViewMin"
                                 << "7" << QStringList{} << QVariant() << "0";
    QTest::newRow("position X no number")
        << half << "GridScalesViewPositionX"
        << "middle" << QStringList{"OptionsLayout.CenterPositionFactorX"} << QVariant(0.5) << "0.5";
    QTest::newRow("position Y") << digital << "GridScalesViewPositionY"
                                << "0.3" << QStringList{"OptionsLayout.CenterPositionFactorY"} << QVariant(0.3)
                                << "0.3";
    QTest::newRow("round size") << half << "GridScalesViewSize"
                                << "0.4" << QStringList{"OptionsLayout.RadiusFactor"} << QVariant(0.4) << "0.4";
    QTest::newRow("wide size") << wide << "GridScalesViewSize"
                               << "0.7" << QStringList{"OptionsLayout.WidthFactor", "OptionsLayout.HeightFactor"}
                               << QVariant(0.7) << "0.7";
    QTest::newRow("linear size no number")
        << linear << "GridScalesViewSize"
        << "big" << QStringList{"OptionsLayout.WidthFactor", "OptionsLayout.HeightFactor"} << QVariant(0.5) << "0.5";
  }
  void scaleCells() {
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, properties);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    TGaugeWorld w;
    TIntGaugeScale* scale = w.Scale(kind);
    // Away from every default, so that a text that is none changes it.
    for (const QString& p : properties) w.Frame->SetProperty(*scale, p, 0.25);
    TEditorGaugeForm* e = w.OpenEditor();
    QVERIFY(e);
    const QString before = w.Frame->ToText();
    const int undo = w.Frame->UndoCount();
    QVERIFY(e->GridScalesView->Commit(0, Column(*e->GridScalesView, column), typed));
    for (const QString& p : properties) QCOMPARE(scale->Value(p), stored);
    // One edit, or none when nothing is taken.
    QCOMPARE(w.Frame->UndoCount(), undo + (properties.isEmpty() ? 0 : 1));
    if (properties.isEmpty()) QCOMPARE(w.Frame->ToText(), before);
    QCOMPARE(e->GridScalesView->model()->index(0, Column(*e->GridScalesView, column)).data().toString(), shown);
  }

  // New on the Scales page: the list holds the fields' captions; the kind dialog's word makes a
  // scale of that kind for the caption chosen, any other answer nothing. A renamed caption is a
  // choice of the Caption cells at once.
  void newScales() {
    TGaugeWorld w;
    TEditorGaugeForm* e = w.OpenEditor();
    QVERIFY(e);
    auto* button = e->BarScales->findChild<QToolButton*>("MenuScalesNew");
    QVERIFY(button);
    emit button->menu()->aboutToShow();
    QStringList offered;
    for (QAction* a : button->menu()->actions()) offered << a->text();
    QCOMPARE(offered, (QStringList{"Revenue", "Customers"}));
    QStringList answers{"Digital", "", "Gauge"};
    e->AskKind = [&answers] { return answers.takeFirst(); };
    button->menu()->actions()[1]->trigger();
    QCOMPARE(w.Gauge->Scales().size(), std::size_t(1));
    QCOMPARE(w.Gauge->ScaleAt(0)->ScaleKind(), gauge::skDigital);
    QCOMPARE(w.Gauge->ScaleAt(0)->Value("FieldCaption").toString(), QString("Customers"));
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Gauge->ScaleAt(0)));
    QCOMPARE(e->GridScalesView->FocusedRow(), 0);
    e->NewScale("Revenue");
    e->NewScale("Revenue");
    QCOMPARE(w.Gauge->Scales().size(), std::size_t(1));
    // A field's new caption: the choices follow, the scale keeps its caption.
    QVERIFY(e->GridFieldsView->Commit(1, Column(*e->GridFieldsView, "GridFieldsViewFieldCaption"), "Buyers"));
    const TGridColumn& choices = e->GridScalesView->Column(0);
    QCOMPARE(choices.Values, (QStringList{"Revenue", "Buyers"}));
    QCOMPARE(w.Gauge->ScaleAt(0)->Value("FieldCaption").toString(), QString("Customers"));
    QVERIFY(e->GridScalesView->Commit(0, 0, "Buyers"));
    QCOMPARE(w.Gauge->ScaleAt(0)->Value("FieldCaption").toString(), QString("Buyers"));
    // Without fields the list is empty.
    w.Frame->SetProperty(*w.Gauge, "Fields", QVariantList());
    emit button->menu()->aboutToShow();
    QVERIFY(button->menu()->actions().isEmpty());
  }

  // Deleting a scale closes its ranges and captions windows first; moving one reorders the
  // gauge's children.
  void deleteAndMoveScales() {
    TGaugeWorld w;
    TIntGaugeScale* first = w.Scale(gauge::skCircular, "Revenue");
    w.Scale(gauge::skLinear, "Customers");
    QPointer<TEditorGaugeRangesForm> ranges = w.OpenRow<TEditorGaugeRangesForm>(first, "Ranges");
    QPointer<TEditorGaugeCaptionsForm> captions = w.OpenRow<TEditorGaugeCaptionsForm>(first, "Captions");
    QVERIFY(ranges && captions);
    TEditorGaugeForm* e = w.OpenEditor();
    QVERIFY(e);
    e->PageControl->setCurrentIndex(2);
    e->GridScalesView->FocusRow(0);
    const int cleared = w.SelectionCleared;
    e->BarScales->findChild<QAction*>("MenuScalesDelete")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!ranges && !captions);
    QCOMPARE(w.SelectionCleared, cleared);
    QCOMPARE(w.Gauge->Scales().size(), std::size_t(1));
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Gauge->ScaleAt(0)));
    w.Scale(gauge::skDigital, "Revenue");
    e->UpdateControls();
    e->GridScalesView->FocusRow(1);
    e->BarScales->findChild<QAction*>("MenuScalesFirst")->trigger();
    QCOMPARE(w.Gauge->ScaleAt(0)->ScaleKind(), gauge::skDigital);
    QCOMPARE(e->GridScalesView->FocusedRow(), 0);
    QCOMPARE(Row(*e->GridScalesView, 0).value(1), QString("Digital"));
  }

  // The Fields page's commands make number fields of the gauge: a dropped dimension is counted,
  // a number summed, Calculation and Copy take the caption the text dialog is answered.
  void fieldCommands() {
    TGaugeWorld w;
    w.Scale(gauge::skCircular, "Revenue");
    TEditorGaugeForm* e = w.OpenEditor();
    QVERIFY(e);
    e->PageControl->setCurrentIndex(1);
    QVERIFY(e->GridFieldsView->TakeDrop(*NodeDrag("Dimension", "Region"), true));
    QVERIFY(e->GridFieldsView->TakeDrop(*NodeDrag("Double", "Units"), true));
    w.Answers = QStringList{"Margin", "Buyers"};
    e->findChild<QAction*>("MenuFieldsNewCalcDouble")->trigger();
    e->GridFieldsView->FocusRow(1);
    e->findChild<QAction*>("MenuFieldsCopy")->trigger();
    QCOMPARE(w.Asked, (QStringList{"Caption|Calculated Number", "Caption|Customers"}));
    QStringList fields;
    for (const QVariant& f : w.Gauge->Fields()) {
      const QVariantMap m = f.toMap();
      fields << m.value("FieldCaption").toString() + ":" + m.value("Field").toString() + ":" +
                    m.value("Kind").toString() + ":" + m.value("FieldCalc").toString();
    }
    QCOMPARE(fields, (QStringList{"Revenue:Revenue:fkDouble:fcSum", "Customers:Customer:fkDouble:fcCountItems",
                                  "Region:Region:fkDouble:fcCountItems", "Units:Units:fkDouble:fcSum",
                                  "Margin:Calculated:fkCalcDouble:fcSum", "Buyers:Customer:fkDouble:fcCountItems"}));
    QCOMPARE(e->GridFieldsView->FocusedRow(), 5);
    QCOMPARE(w.Inspector.ActiveObject(), TInspectorTarget(w.Gauge, "Fields", 5));
    // The new captions are choices of the scales' Caption cells.
    QCOMPARE(e->GridScalesView->Column(0).Values.size(), 6);
    // Delete the focused field; the scale keeps its caption.
    e->findChild<QAction*>("MenuFieldsDelete")->trigger();
    QCOMPARE(w.Gauge->Fields().size(), 5);
    QCOMPARE(e->GridFieldsView->FocusedRow(), 4);
    QCOMPARE(w.Gauge->ScaleAt(0)->Value("FieldCaption").toString(), QString("Revenue"));
  }

  // Database nodes dropped on the Scales grid: a half-circle scale each, a field only for a
  // name that has none.
  void dropsOnTheScales() {
    TGaugeWorld w;
    TEditorGaugeForm* e = w.OpenEditor();
    QVERIFY(e);
    QVERIFY(e->GridScalesView->TakeDrop(*NodeDrag("Dimension", "Region"), true));
    QVERIFY(e->GridScalesView->TakeDrop(*NodeDrag("Double", "Revenue"), true));
    QVERIFY(!e->GridScalesView->TakeDrop(*NodeDrag("Table", "Sales"), true));
    QCOMPARE(w.Gauge->Scales().size(), std::size_t(2));
    for (TIntGaugeScale* s : w.Gauge->Scales()) QCOMPARE(s->ScaleKind(), gauge::skCircularHalf);
    QCOMPARE(w.Gauge->ScaleAt(0)->Value("FieldCaption").toString(), QString("Region"));
    const QVariantList fields = w.Gauge->Fields();
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[2].toMap().value("Field").toString(), QString("Region"));
    QCOMPARE(fields[2].toMap().value("FieldCalc").toString(), QString("fcCountItems"));
  }

  // What the editor and the list windows made is the worksheet's text: read back, the editor
  // and the windows show the same rows.
  void editedGaugeReadsBack() {
    QString text;
    QList<QStringList> scales, ranges;
    {
      TGaugeWorld w;
      TEditorGaugeForm* e = w.OpenEditor();
      QVERIFY(e);
      e->AskKind = [] { return QString("Linear"); };
      e->NewScale("Customers");
      QVERIFY(e->GridScalesView->Commit(0, Column(*e->GridScalesView, "GridScalesViewMax"), "250"));
      QVERIFY(e->GridScalesView->Commit(0, Column(*e->GridScalesView, "GridScalesViewSize"), "0.8"));
      auto* r = w.OpenRow<TEditorGaugeRangesForm>(w.Gauge->ScaleAt(0), "Ranges");
      QVERIFY(r);
      r->BarItems->findChild<QAction*>("MenuNew")->trigger();
      r->BarItems->findChild<QAction*>("MenuNew")->trigger();
      QVERIFY(r->GridItemsView->Commit(0, Column(*r->GridItemsView, "GridItemsViewEnd"), "40"));
      e->UpdateControls();
      scales << Row(*e->GridScalesView, 0);
      for (int i = 0; i < r->GridItemsView->RowCount(); ++i) ranges << Row(*r->GridItemsView, i);
      text = w.Frame->ToText();
    }
    // The whole worksheet read into a new frame.
    auto frame = NewStudioFrame();
    QVERIFY(frame->FromText(text));
    // The same text but for the frame's own name.
    QCOMPARE(frame->ToText().section("\r\n", 1), text.section("\r\n", 1));
    auto* gauge = qobject_cast<TIntGauge*>(frame->FindComponent("GaugeSales"));
    QVERIFY(gauge);
    TEditorWorld other;
    other.Frame = std::move(frame);
    TEditorGaugeForm* e = testing::OpenEditor<TEditorGaugeForm>("EditorGaugeForm", *gauge, other.Host);
    QVERIFY(e);
    QCOMPARE(Row(*e->GridScalesView, 0), scales[0]);
    auto* r = TEditorGaugeRangesForm::Open(other.Host.Context, gauge->ScaleAt(0));
    QVERIFY(r);
    QCOMPARE(r->GridItemsView->RowCount(), int(ranges.size()));
    for (int i = 0; i < ranges.size(); ++i) QCOMPARE(Row(*r->GridItemsView, i), ranges[i]);
    other.CloseAll();
  }
};

int RunGaugeEditorTest(int argc, char** argv) {
  GaugeEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "GaugeEditorTest.moc"
