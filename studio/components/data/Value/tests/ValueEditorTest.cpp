// The value's editor: opened by a double click in design mode, its Border switch, the New,
// Copy, Activate, Delete and move commands and the cells of its Values page changing the value,
// the requests an active value reruns for them (none for moves), the saved worksheet, and
// pictures of its pages.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include "ScriptedServer.h"
#include "Value/Value.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/ValueEditor.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// Notes each editor request as "editor:component" and then opens the real window, so a test can
// work its widgets; Context is handed on as it stands at that moment, so TWorld fills it before a
// double click.
class TEditorHost : public model::TRecordingDesignHost {
public:
  TEditorContext Context;
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    Editors << iEditor + ":" + iComponent.Name();
    return OpenStudioEditor(iEditor, iComponent, Context);
  }
};

// A design frame with one value on table Sales, holding a sum of Amount, wired to a scripted
// server. Members are destroyed in reverse order, so Server, whose prompt, runner and connection
// the context borrows, outlives the frame and the host.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  TEditorHost Host;
  TIntValue* Value = nullptr;
  QStringList Asked;
  // The text given back to each caption question; a test sets it before the command that asks.
  QString Answer = "Margin";

  TWorld() {
    Frame->SetName("Frame_1");
    Value = static_cast<TIntValue*>(Frame->CreateComponent("TIntValue", *Frame));
    Value->Init(Host);
    Value->SetValue("Table", "Sales");
    Value->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    // Two dimensions and two numbers: the New menus are expected to list Region and Day, and
    // Amount and Units.
    TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:String"};
    fields.Records = {{"Dimension", "Region", "", "False"},
                      {"Dimension", "Day", "Date", "True"},
                      {"Double", "Amount", "", "False"},
                      {"Double", "Units", "", "False"}};
    Server.Answer("SHOW TABLE FIELDS", fields);
    // Month is a dimension but no field of the table, so it must not turn up among the entries for
    // a new dimension.
    TScriptedTable dimensions;
    dimensions.Fields = {"Dimension:String", "Group:String", "Fixed:String"};
    dimensions.Records = {{"Region", "", "False"}, {"Day", "Date", "True"}, {"Month", "Date", "True"}};
    Server.Answer("SHOW DIMENSIONS", dimensions);
    // One field is enough even after items are added, since these tests look at captions and
    // requests and not at the shown figure.
    TScriptedTable reply;
    reply.Fields = {"Amount:Double"};
    reply.Records = {{"1"}};
    Server.Answer("CONSOLIDATE RECORDS", reply);
    Host.Context.Prompt = &Server.Prompt;
    Host.Context.Host = &Host;
    Host.Context.Runner = &Server.Runner;
    Host.Context.Connection = &Server.Connection;
    // Stands in for the caption dialog: keeps caption and initial text as "Caption:Units" and
    // accepts with Answer. It captures this, so a TWorld must stay where it was built.
    Host.Context.AskText = [this](const QString& iCaption, const QString& iInitial, QString& oText) {
      Asked << iCaption + ":" + iInitial;
      oText = Answer;
      return true;
    };
  }
  // Keeps just the command line of each request. Taking also empties the server's list, so a bare
  // call drops what was sent before the step under test.
  QStringList Sent() {
    QStringList out;
    for (const auto& lines : Server.Take()) out << QString::fromStdString(lines.front());
    return out;
  }
  // Gives null when the double click is not carried out; otherwise looks the window up by editor
  // name and component, which finds one that is already open too.
  TEditorValueForm* Open() {
    if (!Value->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorValueForm*>(TEditorForm::FindEditor("EditorValueForm", Value));
  }
  QStringList Captions() const {
    QStringList l;
    for (const QVariant& v : Value->Values()) l << v.toMap().value("FieldCaption").toString();
    return l;
  }
};

void Pick(QWidget& iEditor, const QString& iMenu, const QString& iEntry) {
  QMenu* menu = iEditor.findChild<QMenu*>(iMenu);
  QVERIFY(menu);
  // The menu never pops up here, so the signal is sent by hand for entries that are filled on
  // opening.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions())
    if (a->text() == iEntry) return a->trigger();
  QFAIL(qPrintable("no entry " + iEntry + " in " + iMenu));
}

// Finds the action by object name, where Pick goes by the visible text. A disabled action does not
// fire, so the effects checked afterwards also show that it was enabled.
void Trigger(QWidget& iEditor, const QString& iAction) {
  QAction* a = iEditor.findChild<QAction*>(iAction);
  QVERIFY2(a, qPrintable(iAction));
  a->trigger();
}

// A missing menu yields "no menu", so it can't pass for the empty menu that a blank table must
// give.
QStringList Entries(QWidget& iEditor, const QString& iMenu) {
  QStringList l;
  QMenu* menu = iEditor.findChild<QMenu*>(iMenu);
  if (!menu) return {"no menu"};
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) l << a->text();
  return l;
}

}  // namespace

class ValueEditorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void opensOnlyInDesignModeWithItsPages() {
    TWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Open());
    w.Host.Design = true;
    TEditorValueForm* e = w.Open();
    QVERIFY(e);
    // The second double click finds the same window. The requests are compared after both
    // openings, so it must not have asked the server again.
    QCOMPARE(w.Open(), e);
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->widget(i)->objectName();
    QCOMPARE(tabs, (QStringList{"TabProperties", "TabValues", "TabFilters"}));
    // The fields and the converts from one SHOW TABLE FIELDS, and SHOW DIMENSIONS.
    QCOMPARE(w.Sent(), (QStringList{"SHOW TABLE FIELDS", "SHOW DIMENSIONS"}));
    QCOMPARE(Entries(*e, "MenuValuesNewDimension"), (QStringList{"Region", "Day"}));
    QCOMPARE(Entries(*e, "MenuValuesNewDouble"), (QStringList{"Amount", "Units"}));
    auto* border = e->findChild<QCheckBox*>("EditBorder");
    QVERIFY(border && border->isChecked());
    // The switch writes to the value at once; no button is pressed before the property is read.
    border->setChecked(false);
    QCOMPARE(w.Value->Value("Border").toBool(), false);
    e->close();
  }

  void blankTableOpensWithEmptyLists() {
    TWorld w;
    // A name of blanks counts as no table: the editor still opens but asks for neither fields nor
    // dimensions.
    w.Value->SetValue("Table", " ");
    TEditorValueForm* e = w.Open();
    QVERIFY(e);
    QVERIFY(w.Sent().isEmpty());
    QVERIFY(Entries(*e, "MenuValuesNewDouble").isEmpty());
    e->close();
  }

  void valuesPage() {
    TWorld w;
    // An active value is needed here, as the counted requests are its reruns.
    w.Value->SetValue("Active", true);
    TEditorValueForm* e = w.Open();
    QVERIFY(e);
    // Drops the requests of the activation and of the opening editor.
    w.Sent();
    TEditorGrid& g = *e->GridValuesView;
    Pick(*e, "MenuValuesNewDouble", "Units");
    Pick(*e, "MenuValuesNewDimension", "Region");
    Trigger(*e, "MenuValuesNewCalcDouble");
    // One question for three new items: the calculated one alone asks for its caption.
    QCOMPARE(w.Asked, QStringList{"Caption:Calculated Number"});
    QCOMPARE(w.Captions(), (QStringList{"Amount", "Units", "Region", "Margin"}));
    // Items are appended and the newest takes the focus, so the fourth sits in row 3.
    QCOMPARE(g.FocusedRow(), 3);
    QCOMPARE(g.model()->index(3, 2).data().toString(), QString("Calculated Number"));
    QCOMPARE(g.model()->index(0, 3).data().toString(), QString("#,##0"));
    // A dimension has no sum, so its item counts the dimension's items instead.
    QCOMPARE(w.Value->Values()[2].toMap().value("FieldCalc").toString(), QString("fcCountItems"));
    QCOMPARE(w.Sent(), (QStringList{"CONSOLIDATE RECORDS", "CONSOLIDATE RECORDS", "CONSOLIDATE RECORDS"}));
    // Copy asks with the focused item's caption.
    g.FocusRow(1);
    w.Answer = "Units again";
    Trigger(*e, "MenuValuesCopy");
    QCOMPARE(w.Asked.back(), QString("Caption:Units"));
    QCOMPARE(w.Captions().back(), QString("Units again"));
    // Activate: header, shown and compared item all take the focused caption; no grid refill.
    g.FocusRow(1);
    Trigger(*e, "MenuValuesActivate");
    for (const char* p : {"Header", "Value", "ColorValue"}) QCOMPARE(w.Value->Value(p).toString(), QString("Units"));
    // A caption changed in its cell leaves the three alone.
    QVERIFY(g.Commit(1, 0, "Pieces"));
    QCOMPARE(w.Value->Value("Value").toString(), QString("Units"));
    QCOMPARE(w.Captions()[1], QString("Pieces"));
    // Date offset re-queries; moves do not.
    w.Sent();
    QVERIFY(g.Commit(0, 5, "2"));
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    // Amount goes from row 0 to the end and keeps the focus, so the next command brings the same
    // item back to the front without another FocusRow.
    g.FocusRow(0);
    Trigger(*e, "MenuValuesLast");
    QCOMPARE(w.Captions().back(), QString("Amount"));
    Trigger(*e, "MenuValuesFirst");
    QCOMPARE(w.Captions().front(), QString("Amount"));
    QVERIFY(w.Sent().isEmpty());
    // Row 4 is the copy "Units again", appended after Margin.
    g.FocusRow(4);
    Trigger(*e, "MenuValuesDelete");
    QCOMPARE(w.Captions(), (QStringList{"Amount", "Pieces", "Region", "Margin"}));
    // The calculated item takes no groups.
    e->GridValuesView->PressButton(3, 6);
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Groups are not allowed with this kind."));
    // The saved worksheet holds what the editor did.
    QString text = w.Frame->ToText();
    // Identities differ from run to run, so each is replaced by a numbered one of the same 32
    // characters: the first becomes V, thirty zeros and 1.
    int n = 0;
    for (const QVariant& v : w.Value->Values())
      text.replace(v.toMap().value("UID").toString(), QString("V%1").arg(++n, 31, 10, QChar('0')));
    const QString path = ZELQ_SOURCE_DIR "/studio/components/data/Value/tests/data/ValueEdited.txt";
    // With the variable set, the golden file is rewritten first and the comparison below reads it
    // back. The inner block closes the file before it is opened for reading.
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(text, QString::fromUtf8(f.readAll()));
    e->close();
  }

  void pictures() {
    TWorld w;
    w.Value->AddValue(client::fkDouble, client::fcCountItems, "Region", "Regions");
    TEditorValueForm* e = w.Open();
    QVERIFY(e);
    e->resize(640, 400);
    e->show();
    // Grabbing waits until the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(e));
    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    for (int i = 0; i < e->PageControl->count(); ++i) {
      e->PageControl->setCurrentIndex(i);
      // Lets the page just chosen be laid out before it is grabbed.
      QCoreApplication::processEvents();
      QVERIFY(e->grab().save(dir + "/EditorValueForm" + e->PageControl->widget(i)->objectName() + ".png"));
    }
    e->close();
  }
};

QTEST_MAIN(ValueEditorTest)
#include "ValueEditorTest.moc"
