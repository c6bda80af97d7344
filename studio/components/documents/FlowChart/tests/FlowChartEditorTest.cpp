// The flow chart's editor: its window, the commands on the working copy, the objects dropped
// from its tree, the mouse on the drawing, the box dialog, and OK and Cancel on the worksheet.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>
#include <QtTest>

#include "FlowChart/FlowChartEditor.h"
#include "ShownTexts.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;

namespace {

// The folder comes from ZELQ_SCREENSHOTS, or the temp folder when that is unset, and is created
// first because saving an image does not create folders. Callers ignore the result of save, so a
// picture that cannot be written does not fail a test.
QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// The height is fixed at 48, the default item height, and everything not passed keeps the defaults
// of TFlowBox: colour Default, no link, not selected.
flow::TFlowBox Box(int iLeft, int iTop, int iWidth = 120, const QString& iCaption = {}) {
  flow::TFlowBox b;
  b.Rect = QRect(iLeft, iTop, iWidth, 48);
  b.Caption = iCaption;
  return b;
}

// One editor on one flow chart, built afresh by nearly every test so that no diagram or selection
// carries over. Members are destroyed in reverse order, so Editor goes before the Host and Frame
// it was set up with; keep it declared last.
struct TWorld {
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecordingDesignHost Host;
  TIntFlowChart* Chart = nullptr;
  std::unique_ptr<TEditorFlowChartForm> Editor;
  // The order matters: the diagram is set before the modified mark is cleared, so a later
  // Modified() can only come from the editor, and the editor is loaded last, when the chart
  // already has its two boxes and its arrow.
  TWorld() {
    Chart = qobject_cast<TIntFlowChart*>(Frame->CreateComponent("TIntFlowChart", *Frame, "FlowChart"));
    Chart->Init(Host);
    flow::TFlowDiagram d;
    // Both boxes start on multiples of 24, so aligning to the grid leaves them in place and the
    // expected positions in the tests show only what the command did.
    d.Boxes = {Box(24, 24, 120, "Plan"), Box(240, 24, 120, "Do")};
    flow::TFlowLink l;
    // The arrow runs from the right edge of box 0 (point 1) to the left edge of box 1 (point 3),
    // with a head only at its destination.
    l.Source.Box = 0;
    l.Source.Point = 1;
    l.Destination.Box = 1;
    l.Destination.Point = 3;
    l.Destination.Arrow = flow::atArrow;
    d.Links = {l};
    Chart->SetDiagram(d);
    Frame->SetModified(false);
    Editor = std::make_unique<TEditorFlowChartForm>();
    Editor->LoadFlowChart(*Chart);
  }
  // For reading the working copy, not the worksheet's chart. To change it, tests take a
  // TFlowDiagram by value, edit that and hand it back through SetDiagram.
  const flow::TFlowDiagram& Copy() const { return Editor->WorkingCopy()->Diagram(); }
  // Replaces the selection instead of adding to it: the old one is cleared first. Indexes are not
  // checked and must exist in Boxes.
  void Select(std::initializer_list<int> iBoxes) {
    flow::TFlowDiagram d = Copy();
    d.ClearSelection();
    for (int i : iBoxes) d.Boxes[std::size_t(i)].Selected = true;
    Editor->WorkingCopy()->SetDiagram(d);
  }
  // QVERIFY2 returns from this helper only: an unknown action name is recorded as a failure, but
  // the calling test goes on with its next statement.
  void Run(const QString& iAction) {
    QAction* a = Editor->Action(iAction);
    QVERIFY2(a, qPrintable(iAction));
    a->trigger();
  }
};

}  // namespace

// QtTest runs the private slots in order, and a slot ending in _data supplies the rows for the
// test of the same name. Language, line clipboard and the settings store hooks outlive a TWorld,
// so a test that depends on or changes one of them sets it up or restores it itself.
class FlowChartEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Fixes number formatting and parsing to the C locale, so results do not vary with the machine's
  // regional settings.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // Every text the editor and the box dialog show has its German text, but for those that
  // are the same in German.
  void everyTextIsGerman() {
    // Texts allowed to be equal in both languages. A new caption that is spelt the same in German
    // has to be added here, or it is reported as missing.
    const std::set<QString> same{"OK", "Text", "X:", "Y:", "+", "-", "...", "Kind", "Magenta", "Orange", "Format", "1"};
    // The language is applied before any form is built, and each call builds new ones, so the
    // texts gathered are those the forms are created with.
    auto texts = [](int iLanguage) {
      ApplyStudioLanguage(iLanguage);
      TWorld w;
      std::map<QString, QString> all = widgets::testing::ShownTexts(*w.Editor);
      widgets::testing::MergeShownTexts(all, new TEditorFlowItemForm);
      widgets::testing::MergeShownTexts(all, new TEditorFlowItemDirectForm);
      return all;
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    // The function box's entries and the drawing's refusal.
    ApplyStudioLanguage(0);
    // Built after the switch to German, since its function entries are compared with the German
    // wording.
    TEditorFlowItemDirectForm direct;
    QStringList functions;
    for (int i = 0; i < direct.EditFunction->count(); ++i) functions << direct.EditFunction->itemText(i);
    QCOMPARE(functions,
             (QStringList{"Wert", "Wert nach Format", "Summe", "Summe nach Format", "Anzahl", "Anzahl nach Format"}));
    QCOMPARE(model::LnStr("Invalid flowchart."), QString("Ungültiges Flussdiagramm."));
    // Back to English, because later tests compare English texts such as "Width:".
    ApplyStudioLanguage(-1);
    QStringList missing;
    // Cuts each entry after its first ": " and keeps all the rest, so the same text found in
    // several places becomes equal and removeDuplicates lists it once.
    for (const QString& left : widgets::testing::Untranslated(english, german, same)) missing << left.section(": ", 1);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  void windowAndNames() {
    TWorld w;
    TEditorFlowChartForm& e = *w.Editor;
    QCOMPARE(e.windowTitle(), QString("Flowchart: FlowChart"));
    // Looked up by object name; the name is also the failure message, so a failed run tells which
    // one is gone.
    for (const char* name : {"PanelLeft", "BarObjects", "TreeObjects", "BarFlowChart", "StatusBar", "ButtonOK",
                             "ButtonCancel", "WorkingCopy", "PopupMenu"})
      QVERIFY2(e.findChild<QWidget*>(name), name);
    // These are the names Run takes. The list is a selection: MenuColorRed, MenuAlignmentRight and
    // MenuPositionXPlus, for instance, are exercised in the commands test instead.
    for (const char* name : {"MenuFilePrint",
                             "MenuEditCut",
                             "MenuEditCopy",
                             "MenuEditPaste",
                             "MenuEditDuplicate",
                             "MenuEditClear",
                             "MenuEditSelectAll",
                             "MenuColorDefault",
                             "MenuColorTeal",
                             "MenuColorMagenta",
                             "MenuAlignmentLeft",
                             "MenuAlignmentCenter",
                             "MenuAlignmentBottom",
                             "MenuAlignmentBringtoFront",
                             "MenuAlignmentSendtoBack",
                             "MenuArrowNone",
                             "MenuArrowDouble",
                             "MenuGridAlign",
                             "MenuGridGridVisible",
                             "MenuGridAutomaticAlign",
                             "MenuDefaultSize",
                             "MenuSizeWidthPlus",
                             "MenuSizeWidthMinus",
                             "MenuSizeHeightPlus",
                             "MenuPositionXMinus",
                             "MenuPositionYPlus",
                             "MenuObjectsExpand",
                             "MenuObjectsCollapse"})
      QVERIFY2(e.Action(name), name);
    QCOMPARE(e.ButtonOK->parentWidget(), e.findChild<QWidget*>("StatusBar"));
    QCOMPARE(e.findChild<QLabel*>("MenuSizeWidth")->text(), QString("Width:"));
    QCOMPARE(e.findChild<QLabel*>("MenuPositionY")->text(), QString("Y:"));
    // The objects tree: two header nodes and their kinds; headers are not dragged.
    QTreeWidget* tree = e.TreeObjects;
    // Must come before the loop, which takes items 0 and 1 without a null check.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QStringList kinds;
    for (int i = 0; i < 2; ++i) {
      QTreeWidgetItem* h = tree->topLevelItem(i);
      // Column 0 is the shown text and column 1 the kind, which stays the same in every comparison
      // here and is what addsObjects searches for.
      kinds << h->text(0) + "=" + h->text(1);
      QVERIFY(!(h->flags() & Qt::ItemIsDragEnabled));
      for (int c = 0; c < h->childCount(); ++c) kinds << h->child(c)->text(0) + "=" + h->child(c)->text(1);
    }
    QCOMPARE(kinds, (QStringList{"Items=Header", "Text=Text", "Links=Header", "Line=ArrowNone", "Begin=ArrowBegin",
                                 "End=ArrowEnd", "Double=ArrowDouble"}));
    QVERIFY(tree->isColumnHidden(1));
    // The colour menu lists Green before Teal, the box dialog Teal before Green.
    QStringList menu;
    for (QAction* a : e.findChild<QMenu*>("MenuColor")->actions()) menu << a->text();
    QCOMPARE(menu, (QStringList{"Default", "Red", "Orange", "Yellow", "Green", "Teal", "Blue", "Purple", "Magenta"}));
    TEditorFlowItemForm item;
    QStringList combo;
    // Compares the item data, not the shown text. The data is the colour's name, which
    // mouseOnTheDrawing relies on when it calls findData("Orange").
    for (int i = 0; i < item.EditColor->count(); ++i) combo << item.EditColor->itemData(i).toString();
    QCOMPARE(combo, (QStringList{"Default", "Red", "Orange", "Yellow", "Teal", "Green", "Blue", "Purple", "Magenta"}));
    // Both bars show a picture on every command, and at the window's first size every command
    // of the bar is on it (none is pushed into the bar's overflow).
    for (QToolBar* bar : {e.BarObjects, e.BarFlowChart}) {
      // Separators and actions that host a widget have no picture of their own and are passed
      // over.
      for (QAction* a : bar->actions())
        if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a))
          QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
      // Buttons that open a menu are checked separately; only direct children count, so buttons
      // nested inside a hosted widget are left out.
      for (auto* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->menu()) QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    }
    // The window has to be on screen before the next check, as the bar decides what overflows only
    // once it is laid out.
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // This is Qt's own object name for a toolbar's overflow button. A bar without the button
    // passes too, and on failure the message gives the width wanted and the width available.
    auto* overflow = e.BarFlowChart->findChild<QToolButton*>("qt_toolbar_ext_button");
    QVERIFY2(!overflow || !overflow->isVisible(),
             qPrintable(QString("bar %1 of %2").arg(e.BarFlowChart->sizeHint().width()).arg(e.BarFlowChart->width())));
    w.Select({1});
    e.grab().save(ShotPath("flowchart-editor"));
  }

  // Only OK writes back, as one edit that marks the worksheet; Cancel leaves it as it was.
  void okAndCancel() {
    {
      TWorld w;
      // Stands in for the caption prompt, so the test never waits for input; returning true
      // accepts the caption.
      w.Editor->AskCaption = [](QString& oCaption) {
        oCaption = "Check";
        return true;
      };
      // The test picks no tree item first, yet a box is expected: the count goes from 2 to 3 in
      // the working copy while the chart keeps 2 until OK.
      w.Editor->AddObject(300, 200);
      QCOMPARE(int(w.Copy().Boxes.size()), 3);
      w.Editor->ButtonCancel->click();
      QCOMPARE(int(w.Chart->Diagram().Boxes.size()), 2);
      QVERIFY(!w.Frame->Modified());
    }
    TWorld w;
    w.Editor->AskCaption = [](QString& oCaption) {
      oCaption = "Check";
      return true;
    };
    w.Editor->AddObject(300, 200);
    w.Editor->ButtonOK->click();
    QCOMPARE(w.Editor->result(), int(QDialog::Accepted));
    QCOMPARE(int(w.Chart->Diagram().Boxes.size()), 3);
    QCOMPARE(w.Chart->Diagram().Boxes[2].Caption, QString("Check"));
    QVERIFY(w.Frame->Modified());
    // A single Undo must bring back both original boxes, which shows that OK wrote everything as
    // one step.
    QVERIFY(w.Frame->Undo());
    // Found again by name instead of through Chart, so the check does not depend on the old
    // pointer surviving the undo.
    auto* undone = qobject_cast<TIntFlowChart*>(w.Frame->FindComponent("FlowChart"));
    QCOMPARE(int(undone->Diagram().Boxes.size()), 2);
  }

  // Objects dropped from the tree: a box of the default size centred on the point (to the grid
  // while automatic alignment is on) asking for its caption; arrows of the four kinds.
  void addsObjects_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("result");
    // The drop at 300,200 less half of 120x48 gives 240,176; the box then goes to the nearest
    // multiple of 24, so 176 becomes 168.
    QTest::newRow("text") << "Text" << 100 << "box 240,168 120x48 New";
    // Arrows are not put on the grid: the start stays at 240,176 and the end is that plus 120,48,
    // so 360,224. The last two numbers are the source and destination heads.
    QTest::newRow("line") << "ArrowNone" << 100 << "link 240,176 360,224 0 0";
    QTest::newRow("begin") << "ArrowBegin" << 100 << "link 240,176 360,224 1 0";
    QTest::newRow("end") << "ArrowEnd" << 100 << "link 240,176 360,224 0 1";
    QTest::newRow("double") << "ArrowDouble" << 100 << "link 240,176 360,224 1 1";
    QTest::newRow("header") << "Header" << 100 << "nothing";
    // The drop point is where the mouse is on the drawing as the worksheet's zoom shows it.
    QTest::newRow("text at 200 %") << "Text" << 200 << "box 96,72 120x48 New";
    QTest::newRow("line at 200 %") << "ArrowNone" << 200 << "link 90,76 210,124 0 0";
    // At 50 % the same point is 600,400 on the drawing, so the arrow starts at 540,376.
    QTest::newRow("line at 50 %") << "ArrowNone" << 50 << "link 540,376 660,424 0 0";
  }
  void addsObjects() {
    QFETCH(QString, kind);
    QFETCH(int, zoom);
    QFETCH(QString, result);
    TWorld w;
    w.Chart->SetValue("Zoom", zoom);
    // TWorld has already loaded the chart once at its former zoom, so it is loaded again after
    // Zoom is set.
    w.Editor->LoadFlowChart(*w.Chart);
    QCOMPARE(w.Editor->ChartView()->Zoom(), zoom);
    w.Editor->AskCaption = [](QString& oCaption) {
      oCaption = "New";
      return true;
    };
    QTreeWidget* tree = w.Editor->TreeObjects;
    // Walks the whole tree, children included, and matches on the kind. Two nodes are of kind
    // Header; the last one found becomes current, and either serves the row.
    for (QTreeWidgetItem* n : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive, 0))
      if (n->text(1) == kind) tree->setCurrentItem(n);
    QCOMPARE(tree->currentItem()->text(1), kind);
    QVERIFY(w.Editor->ChartView()->AcceptsObject() == (kind != "Header"));
    w.Editor->AddObject(300, 200);
    const flow::TFlowDiagram& d = w.Copy();
    // Stays "nothing" unless a count grows beyond the starting two boxes and one arrow, which is
    // how a refused drop is recognised.
    QString got = "nothing";
    if (d.Boxes.size() == 3) {
      const flow::TFlowBox& b = d.Boxes[2];
      got = QString("box %1,%2 %3x%4 %5")
                .arg(b.Rect.x())
                .arg(b.Rect.y())
                .arg(b.Rect.width())
                .arg(b.Rect.height())
                .arg(b.Caption);
      QVERIFY(b.Selected && !d.Boxes[0].Selected);
    }
    if (d.Links.size() == 2) {
      const flow::TFlowLink& l = d.Links[1];
      got = QString("link %1,%2 %3,%4 %5 %6")
                .arg(l.Source.Free.x())
                .arg(l.Source.Free.y())
                .arg(l.Destination.Free.x())
                .arg(l.Destination.Free.y())
                .arg(l.Source.Arrow)
                .arg(l.Destination.Arrow);
      QVERIFY(l.Selected);
    }
    QCOMPARE(got, result);
  }

  // The bar's commands on the working copy: the selected boxes, or all when none is.
  void commands_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("boxes");
    // Size steps are 8, so 120 becomes 112; with nothing selected both boxes change.
    QTest::newRow("width minus all") << QList<int>{} << QStringList{"MenuSizeWidthMinus"}
                                     << "24,24 112x48 Default|240,24 112x48 Default";
    QTest::newRow("height plus one") << QList<int>{1} << QStringList{"MenuSizeHeightPlus"}
                                     << "24,24 120x48 Default|240,24 120x56 Default";
    // Position steps are 1, not 8: 24,24 becomes 25,23, and box 1, not selected, stays.
    QTest::newRow("x and y") << QList<int>{0} << QStringList{"MenuPositionXPlus", "MenuPositionYMinus"}
                             << "25,23 120x48 Default|240,24 120x48 Default";
    // Unlike size and position, the colour command does nothing without a selection instead of
    // acting on all boxes.
    QTest::newRow("colour needs a selection")
        << QList<int>{} << QStringList{"MenuColorRed"} << "24,24 120x48 Default|240,24 120x48 Default";
    QTest::newRow("colour") << QList<int>{1} << QStringList{"MenuColorTeal"}
                            << "24,24 120x48 Default|240,24 120x48 Teal";
    // Both boxes are 120 wide, so equal right edges put them on the same spot; aligning does not
    // move them apart.
    QTest::newRow("right") << QList<int>{} << QStringList{"MenuAlignmentRight"}
                           << "240,24 120x48 Default|240,24 120x48 Default";
    // The copy would cover its original at 24,24, so it is moved to 48,48, and it is added last,
    // on top.
    QTest::newRow("duplicate") << QList<int>{0} << QStringList{"MenuEditDuplicate"}
                               << "24,24 120x48 Default|240,24 120x48 Default|48,48 120x48 Default";
    QTest::newRow("cut") << QList<int>{0} << QStringList{"MenuEditCut"} << "240,24 120x48 Default";
    // The cut frees the corner 24,24, so the pasted box returns there unmoved, but now last in
    // paint order.
    QTest::newRow("cut then paste") << QList<int>{0} << QStringList{"MenuEditCut", "MenuEditPaste"}
                                    << "240,24 120x48 Default|24,24 120x48 Default";
    QTest::newRow("clear all") << QList<int>{} << QStringList{"MenuEditSelectAll", "MenuEditClear"} << "";
    // Two steps right give 26 and 242, and the grid brings them back to 24 and 240.
    QTest::newRow("grid align") << QList<int>{}
                                << QStringList{"MenuPositionXPlus", "MenuPositionXPlus", "MenuGridAlign"}
                                << "24,24 120x48 Default|240,24 120x48 Default";
    // Paint order is the order of Boxes, so sending box 1 to the back makes it the first entry.
    QTest::newRow("to back") << QList<int>{1} << QStringList{"MenuAlignmentSendtoBack"}
                             << "240,24 120x48 Default|24,24 120x48 Default";
  }
  void commands() {
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, actions);
    QFETCH(QString, boxes);
    // The line clipboard is shared by all editors, so what an earlier row or test copied is
    // dropped first.
    diagram::LineClipboard().clear();
    TWorld w;
    flow::TFlowDiagram d = w.Copy();
    d.ClearSelection();
    for (int i : selected) d.Boxes[std::size_t(i)].Selected = true;
    w.Editor->WorkingCopy()->SetDiagram(d);
    for (const QString& a : actions) w.Run(a);
    QStringList got;
    for (const flow::TFlowBox& b : w.Copy().Boxes)
      got << QString("%1,%2 %3x%4 %5")
                 .arg(b.Rect.x())
                 .arg(b.Rect.y())
                 .arg(b.Rect.width())
                 .arg(b.Rect.height())
                 .arg(QString::fromStdString(client::MainColorToText(b.Color)));
    // Boxes are joined in paint order, so a row checks order as well as place, size and colour; a
    // diagram without boxes gives an empty text.
    QCOMPARE(got.join('|'), boxes);
  }

  // Grid Visible and Automatic Align (both on at first) and the left panel's width are kept in
  // the settings store when the window closes in any way.
  void keepsItsSettings() {
    // Plays the settings store: both hooks work on this one object, so what the first editor saves
    // on closing is what the second one reads.
    client::TIniStore kept;
    model::DataHost().LoadStore = [&] { return kept; };
    model::DataHost().SaveStore = [&](const client::TIniStore& iStore) { kept = iStore; };
    {
      TWorld w;
      QVERIFY(w.Editor->Action("MenuGridGridVisible")->isChecked());
      QVERIFY(w.Editor->Action("MenuGridAutomaticAlign")->isChecked());
      w.Run("MenuGridGridVisible");
      QVERIFY(!w.Editor->ChartView()->GridVisible);
      w.Editor->ButtonCancel->click();
    }
    // The defaults passed here and on the next line are the opposite of the expected values, so a
    // key that was never written fails the check.
    QVERIFY(!kept.ReadBool("Form\\EditorFlowChartForm\\EditorFlowChartForm", "GridVisible", true));
    QVERIFY(kept.ReadBool("Form\\EditorFlowChartForm\\EditorFlowChartForm", "GridAutomatic", false));
    // Only its presence is checked, since the width depends on the layout.
    QVERIFY(kept.ValueExists("Form\\EditorFlowChartForm\\PanelLeft", "Width"));
    {
      TWorld w;
      QVERIFY(!w.Editor->Action("MenuGridGridVisible")->isChecked());
      QVERIFY(!w.Editor->ChartView()->GridVisible);
    }
    // Both hooks hold a reference to the local store and must be removed before it goes out of
    // scope.
    model::DataHost().LoadStore = nullptr;
    model::DataHost().SaveStore = nullptr;
  }

  void arrowsOfSelectedLinks() {
    TWorld w;
    // No arrow is selected yet, so nothing may change: arrow commands do not fall back to all
    // arrows as the size commands do for boxes.
    w.Run("MenuArrowDouble");
    QCOMPARE(w.Copy().Links[0].Source.Arrow, int(flow::atNone));
    flow::TFlowDiagram d = w.Copy();
    d.Links[0].Selected = true;
    w.Editor->WorkingCopy()->SetDiagram(d);
    // The command sets both ends: the source gets a head, and the destination loses the one it had
    // from TWorld.
    w.Run("MenuArrowBegin");
    QCOMPARE(w.Copy().Links[0].Source.Arrow, int(flow::atArrow));
    QCOMPARE(w.Copy().Links[0].Destination.Arrow, int(flow::atNone));
  }

  // Boxes copied in one editor paste into the next one.
  void clipboardOutlivesTheWindow() {
    diagram::LineClipboard().clear();
    {
      TWorld w;
      w.Run("MenuEditSelectAll");
      w.Run("MenuEditCopy");
    }
    TWorld other;
    other.Run("MenuEditPaste");
    // The pasted boxes come after the existing two as 2 and 3, and the pasted arrow must start at
    // box 2, the copy, not at box 0. The corner 24,24 is taken in the second editor, so the copy
    // lands on 48,48.
    QCOMPARE(int(other.Copy().Boxes.size()), 4);
    QCOMPARE(int(other.Copy().Links.size()), 2);
    QCOMPARE(other.Copy().Links[1].Source.Box, 2);
    QCOMPARE(other.Copy().Boxes[2].Rect.topLeft(), QPoint(48, 48));
  }

  void ctrlArrowKeysMoveBoxes() {
    TWorld w;
    w.Select({0});
    // Each press moves by one pixel and is not put on the grid, although automatic alignment is
    // on: one right and two down take 24,24 to 25,26.
    QTest::keyClick(w.Editor.get(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(w.Editor.get(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w.Editor.get(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(w.Copy().Boxes[0].Rect.topLeft(), QPoint(25, 26));
    QCOMPARE(w.Copy().Boxes[1].Rect.topLeft(), QPoint(240, 24));
  }

  // The mouse: a press on a box selects it and drags it (to the grid on release while
  // automatic alignment is on), a band on empty ground selects what lies inside, a double
  // click opens the box's dialog.
  void mouseOnTheDrawing() {
    TWorld w;
    w.Editor->resize(820, 460);
    w.Editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.Editor.get()));
    TFlowChartView* v = w.Editor->ChartView();
    // Mouse events need viewport coordinates, while the test thinks in drawing coordinates. The
    // mapping is done at each call, so it follows any scrolling in between.
    auto at = [&](int x, int y) { return v->mapFromScene(QPointF(x, y)); };
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, at(60, 40));
    QVERIFY(w.Copy().Boxes[0].Selected && !w.Copy().Boxes[1].Selected);
    // The mouse travels 30,30 from the press, so the box is at 54,54 while dragged; the release
    // takes it to the nearest grid point, 48,48.
    QTest::mouseMove(v->viewport(), at(90, 70));
    QCOMPARE(w.Copy().Boxes[0].Rect.topLeft(), QPoint(54, 54));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at(90, 70));
    QCOMPARE(w.Copy().Boxes[0].Rect.topLeft(), QPoint(48, 48));
    // The press has to miss both boxes: box 0 now ends at x 168 and box 1 starts at 240. The band
    // to 400,100 encloses box 1 entirely, while box 0 lies to its left.
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, at(200, 5));
    QTest::mouseMove(v->viewport(), at(300, 60));
    QTest::mouseMove(v->viewport(), at(400, 100));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at(400, 100));
    QVERIFY(!w.Copy().Boxes[0].Selected && w.Copy().Boxes[1].Selected);
    // An arrow's end dragged onto a box takes the box's nearest connection point; the boxes show
    // their points while it is dragged; dropped on the ground it stays free there.
    QTreeWidget* tree = w.Editor->TreeObjects;
    // The third child under Links is End, an arrow with a head at its destination only.
    tree->setCurrentItem(tree->topLevelItem(1)->child(2));
    w.Editor->AddObject(500, 300);
    const int arrow = int(w.Copy().Links.size()) - 1;
    // The end is free, so EndPoint gives its own point; pressing there must grab the end and not
    // start a band.
    const QPoint end = w.Copy().EndPoint(w.Copy().Links[std::size_t(arrow)].Destination);
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, v->mapFromScene(QPointF(end)));
    QCOMPARE(w.Editor->WorkingCopy()->FlowMove, fmPoint);
    QTest::mouseMove(v->viewport(), at(120, 120));
    // Taken between move and release, because the connection points show only while an end is
    // dragged.
    const QImage points = v->viewport()->grab().toImage();
    points.save(ShotPath("flowchart-editor-points"));
    // Box 1 at (240, 24) shows its top point 3 pixels above the edge.
    QCOMPARE(points.pixelColor(v->mapFromScene(QPointF(300, 21))).rgb() & 0xFFFFFF, FlowTextColor().rgb() & 0xFFFFFF);
    // The drop at 250,50 is inside box 1, about 10 pixels from the middle of its left edge and
    // some 56 from the top one, hence point 3.
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at(250, 50));
    QCOMPARE(w.Copy().Links[std::size_t(arrow)].Destination.Box, 1);
    QCOMPARE(w.Copy().Links[std::size_t(arrow)].Destination.Point, 3);
    QCOMPARE(w.Editor->WorkingCopy()->FlowMove, fmNone);
    // The end now sits on the box, so its position is asked for again instead of reusing the
    // earlier one.
    QTest::mousePress(v->viewport(), Qt::LeftButton, {},
                      v->mapFromScene(QPointF(w.Copy().EndPoint(w.Copy().Links[std::size_t(arrow)].Destination))));
    QTest::mouseMove(v->viewport(), at(150, 300));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at(150, 300));
    QCOMPARE(w.Copy().Links[std::size_t(arrow)].Destination.Box, -1);
    QCOMPARE(w.Copy().Links[std::size_t(arrow)].Destination.Free, QPoint(150, 300));

    int opened = 0;
    QString shown, asked;
    // The program's file dialog answers the worksheet button.
    w.Editor->AskFile = [&](QString& ioPath) {
      asked = ioPath;
      ioPath = "Studio\\Sales";
      return true;
    };
    // Runs in place of the modal dialog: it fills in the fields, clicks the buttons and returns
    // the result the editor acts on. The cast holds only because a double click on a box opens the
    // item dialog.
    w.Editor->ShowDialog = [&](QDialog& iDialog) {
      ++opened;
      auto& item = static_cast<TEditorFlowItemForm&>(iDialog);
      shown = item.EditCaption->text();
      item.EditCaption->setText("Act");
      item.EditColor->setCurrentIndex(item.EditColor->findData("Orange"));
      // Clicked before OK, so the path from AskFile is in the dialog when its values are taken
      // over.
      item.ButtonFileName->click();
      item.show();
      item.grab().save(ShotPath("flowchart-item"));
      item.ButtonOK->click();
      return item.result();
    };
    // Box 1 has not moved during the test, so 260,40 is still inside it.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at(260, 40));
    QCOMPARE(opened, 1);
    QCOMPARE(shown, QString("Do"));
    QCOMPARE(asked, QString());
    const flow::TFlowBox& b = w.Copy().Boxes[1];
    QCOMPARE(b.Caption, QString("Act"));
    QCOMPARE(b.Color, client::mcOrange);
    QCOMPARE(b.FileName, QString("Studio\\Sales"));
    // Cancel in the dialog changes nothing.
    w.Editor->ShowDialog = [](QDialog& iDialog) {
      auto& item = static_cast<TEditorFlowItemForm&>(iDialog);
      item.EditCaption->setText("Lost");
      item.ButtonCancel->click();
      return item.result();
    };
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at(260, 40));
    QCOMPARE(w.Copy().Boxes[1].Caption, QString("Act"));
    w.Editor->grab().save(ShotPath("flowchart-editor-edited"));
  }
};

// Supplies main with an application object, which the widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FlowChartEditorTest)
#include "FlowChartEditorTest.moc"
