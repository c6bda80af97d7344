// The documents' cell windows on a worksheet with a table view (answered by a scripted server),
// two format texts, a flow chart and a spreadsheet double: what their OK adds, their refusals,
// the remembered choices, the undo step, the German texts and the hook the views call.
#include <QApplication>
#include <QDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "Direct/DirectForms.h"
#include "FlowChart/FlowChart.h"
#include "RichText/RichText.h"
#include "ScriptedServer.h"
#include "ShownTexts.h"
#include "Table/Table.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Language.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;

namespace {

// The folder is taken from ZELQ_SCREENSHOTS, or the temporary folder while that variable is not
// set. mkpath also makes missing parents and accepts a folder that is already there, so a caller
// can save to the returned path at once.
QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// A spreadsheet as the cell window sees it: the formulas written into its focused cell.
class TSheetDouble : public TComponent, public ISheetCellWriter {
  Q_OBJECT
  Q_INTERFACES(zelq::studio::ISheetCellWriter)
public:
  using TComponent::TComponent;
  // One entry for each formula written, in order, so that a test sees the text as well as how
  // often the cell was written.
  QStringList Written;
  void WriteFocusedCell(const QString& iFormula) override { Written << iFormula; }
};

// Only the class name is filled in; the rest keeps its defaults. The static makes one class object
// for the whole run, so the reference stays valid for every TWorld.
const TComponentClass& SheetClass() {
  static const TComponentClass c = [] {
    TComponentClass k;
    k.ClassName = "TIntSpreadSheet";
    return k;
  }();
  return c;
}

// One worksheet with a view, the possible targets and a settings store in memory. The raw pointers
// own nothing. Frame is declared after Server and is therefore destroyed before it.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecordingDesignHost Host;
  TIntTableView* View = nullptr;
  TIntRichEdit* Text = nullptr;
  TIntRichEdit* Other = nullptr;
  TIntFlowChart* Chart = nullptr;
  TSheetDouble* Sheet = nullptr;
  client::TIniStore Store;
  TWorld() {
    // The first row names the columns, the others are records. Record 0 is the cell the tests bind
    // to: Region "North East" agrees with kFilters, and its Amount gives the "120" expected in box
    // and field.
    Server.Answer("CONSOLIDATE RECORDS",
                  {{"Region:String", "Amount:Double"}, {{"North East=North East", "120"}, {"South=South", "-20"}}});
    auto* table = qobject_cast<TIntTable*>(Frame->CreateComponent("TIntTable", *Frame, "Table"));
    table->Init(Host);
    View = table->GetView();
    View->SetValue("Table", "Sales");
    View->AddColumn(client::fkDimension, client::fcSum, "Region", QString());
    View->AddColumn(client::fkDouble, client::fcSum, "Amount", QString());
    Text = qobject_cast<TIntRichEdit*>(Frame->CreateComponent("TIntRichEdit", *Frame, "Report"));
    Other = qobject_cast<TIntRichEdit*>(Frame->CreateComponent("TIntRichEdit", *Frame, "Comment"));
    Chart = qobject_cast<TIntFlowChart*>(Frame->CreateComponent("TIntFlowChart", *Frame, "FlowChart"));
    Text->Init(Host);
    Other->Init(Host);
    Chart->Init(Host);
    // Created directly, as the double is a class of this test. The frame is its parent and deletes
    // it; the object name is what the spreadsheet window lists as a target.
    Sheet = new TSheetDouble(SheetClass(), Frame.get());
    Sheet->setObjectName("Sheet");
    // A component that cannot take a formula, for the refusal in refusalsAndFormula.
    Frame->CreateComponent("TIntLabel", *Frame, "Label");
    // Both hooks lead to the Store member, so a test can fill in remembered choices beforehand and
    // read back what a window saved. They capture this and must be taken out again before the
    // object goes.
    DataHost().LoadStore = [this] { return Store; };
    DataHost().SaveStore = [this](const client::TIniStore& iStore) { Store = iStore; };
    // The setup's own requests and changes are cleared away here, so later checks for "nothing
    // sent" and "not modified" speak of the window alone.
    Server.Take();
    Frame->SetModified(false);
  }
  // DataHost() outlives this object. A hook left in place would reach a destroyed Store the next
  // time a window loads or saves its settings.
  ~TWorld() {
    DataHost().LoadStore = nullptr;
    DataHost().SaveStore = nullptr;
  }
  // Reads one remembered choice as text; a missing key gives an empty string. For the form
  // "EditorRichEditDirectForm" the section is "Form\EditorRichEditDirectForm\Edit".
  QString Setting(const QString& iForm, const QString& iKey) const {
    return QString::fromStdString(
        Store.ReadString(("Form\\" + iForm + "\\Edit").toStdString(), iKey.toStdString(), ""));
  }
  QStringList Messages() { return Server.Prompt.Messages; }
};

// A filter line is "name=value". This one picks record 0 of the scripted answer.
const QStringList kFilters{"Region=North East"};
// Amount stands first and is the choice when no field is remembered. Count is no column of the
// view; it only serves as a second entry to choose.
const QStringList kFields{"Amount", "Count"};

QStringList Items(const QComboBox& iBox) {
  QStringList r;
  for (int i = 0; i < iBox.count(); ++i) r << iBox.itemText(i);
  return r;
}

}  // namespace

// Tests that need a worksheet build their own TWorld, so neither settings nor components pass from
// one test or data row to the next.
class DirectFormsTest : public QObject {
  Q_OBJECT
private slots:
  // Numbers are then written the same way on every machine, whatever its regional settings.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // The formula's arguments: the view, the field, then every filter line's name and value (a
  // tree's value only).
  void sheetFormula_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QString>("formula");
    QTest::newRow("table") << "View1" << QStringList{"Year=2019", "Region=North"} << false
                           << R"(=XVALUEFORMAT("View1";"Amount";"Year";"2019";"Region";"North"))";
    QTest::newRow("tree") << "Tree1" << QStringList{"Year=2019", "Region=North"} << true
                          << R"(=XVALUEFORMAT("Tree1";"Amount";"2019";"North"))";
    // Without filter lines the argument list ends after the field, with no empty arguments behind
    // it.
    QTest::newRow("no dimensions") << "View1" << QStringList{} << false << R"(=XVALUEFORMAT("View1";"Amount"))";
    // The line is split at its first "=" only: "Rule=a=b" gives the name "Rule" and the value
    // "a=b".
    QTest::newRow("value holding =") << "View1" << QStringList{"Rule=a=b"} << false
                                     << R"(=XVALUEFORMAT("View1";"Amount";"Rule";"a=b"))";
  }
  void sheetFormula() {
    QFETCH(QString, object);
    QFETCH(QStringList, filters);
    QFETCH(bool, tree);
    QFETCH(QString, formula);
    QCOMPARE(DirectSheetFormula(object, "Amount", filters, tree), formula);
  }

  // Loading: the name with "_" for blanks, the fields, the worksheet's documents of the kind
  // sorted; the sender wins over the remembered target, the remembered field is kept.
  void loading() {
    TWorld w;
    // Written before the window is built, because a window already reads settings in its
    // constructor, as settingsAfterCancel shows for "Insert".
    w.Store.WriteString("Form\\EditorRichEditDirectForm\\Edit", "RichEdit", "Report");
    w.Store.WriteString("Form\\EditorRichEditDirectForm\\Edit", "Field", "Count");
    TEditorRichEditDirectForm text;
    text.LoadDirect("Comment", w.View, kFilters, kFields, "North East/2019 Q1");
    // Only blanks are replaced; the slash stays in the name.
    QCOMPARE(text.EditName->text(), QString("North_East/2019_Q1"));
    QCOMPARE(Items(*text.EditRichEdit), (QStringList{"Comment", "Report"}));
    QCOMPARE(text.EditRichEdit->currentText(), QString("Comment"));
    QCOMPARE(text.EditField->currentText(), QString("Count"));
    // Without a sender the remembered target; a remembered field no longer offered gives the first.
    TEditorRichEditDirectForm again;
    // The first window was neither accepted nor rejected, so the store still holds Report and
    // Count. Count is not among the fields offered this time.
    again.LoadDirect({}, w.View, kFilters, {"Amount"}, "x");
    QCOMPARE(again.EditRichEdit->currentText(), QString("Report"));
    QCOMPARE(again.EditField->currentText(), QString("Amount"));
    // Typed blanks become "_".
    QTest::keyClicks(again.EditName, " a b");
    QCOMPARE(again.EditName->text(), QString("x_a_b"));
    // The other kinds list only theirs; a view on no worksheet offers none.
    TEditorFlowChartDirectForm chart;
    chart.LoadDirect({}, -1, -1, w.View, "North East", kFields, kFilters);
    QCOMPARE(Items(*chart.EditFlowChart), QStringList{"FlowChart"});
    // The box's caption is free text and keeps its blank, unlike the field name above.
    QCOMPARE(chart.EditCaption->text(), QString("North East"));
    TEditorSpreadSheetDirectForm sheet;
    sheet.LoadDirect({}, w.View, kFilters, {});
    QCOMPARE(Items(*sheet.EditSpreadSheet), QStringList{"Sheet"});
    // With no fields to offer, the box has no choice at all rather than an empty entry.
    QCOMPARE(sheet.EditField->currentIndex(), -1);
    // A table without a parent stands on no worksheet. The same window is loaded a second time, so
    // the count of 0 also shows that the earlier "Sheet" entry was removed.
    TIntTable loose(*StudioRegistry().Find("TIntTable"), nullptr);
    sheet.LoadDirect({}, &loose, kFilters, kFields);
    QCOMPARE(sheet.EditSpreadSheet->count(), 0);
  }

  // OK of the format text: the refusals keep the window open and change nothing; a good name
  // adds one field bound to the cell, placed in the text only when "Insert" is checked.
  void richEditOK_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("message");
    QTest::newRow("added") << "North East"
                           << "Report" << false << "";
    QTest::newRow("added and inserted") << "North East"
                                        << "Report" << true << "";
    QTest::newRow("empty name") << ""
                                << "Report" << true << "Name is empty.";
    // The text already has a field "Total" in this test, so the refusal shows that names are
    // compared without regard to case.
    QTest::newRow("name in another case") << "TOTAL"
                                          << "Report" << true << "Name already exists.";
    QTest::newRow("no target") << "North"
                               << "" << true << "Invalid text.";
  }
  void richEditOK() {
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(bool, insert);
    QFETCH(QString, message);
    TWorld w;
    // Connecting fetches the records, which puts the cell's value into the view. Its request is
    // taken off the list, so the check after OK finds only what OK itself sent.
    w.View->Connect();
    w.Server.Take();
    // The field "Total" is there from the start: it is the duplicate for the refusal, and the
    // reason why one field is left after a refusal or an undo.
    w.Frame->SetProperty(*w.Text, "Fields", QVariantList{QVariantMap{{"Name", "Total"}, {"Kind", "dkSum"}}});
    // A read-only text must still take the new field, and must be read-only again afterwards.
    w.Text->SetValue("ReadOnly", true);
    w.Frame->SetModified(false);
    // Counted after the setup, so that the difference is the window's own undo step.
    const int undo = w.Frame->UndoCount();
    const QString before = w.Text->Value("Text").toString();
    TEditorRichEditDirectForm form;
    form.LoadDirect({}, w.View, kFilters, kFields, name);
    form.EditRichEdit->setCurrentText(target);
    // No entry has an empty text, so setCurrentText alone need not clear the choice; index -1
    // does.
    if (target.isEmpty()) form.EditRichEdit->setCurrentIndex(-1);
    form.EditInsert->setChecked(insert);
    // Shown, because a refusal is recognised by the window still being visible after the click.
    form.show();
    form.ButtonOK->click();
    const QVariantList fields = w.Text->Fields();
    if (!message.isEmpty()) {
      QCOMPARE(w.Messages(), QStringList{message});
      QVERIFY(form.isVisible());
      QCOMPARE(fields.size(), 1);
      QCOMPARE(w.Frame->UndoCount(), undo);
      QVERIFY(!w.Frame->Modified());
      return;
    }
    QVERIFY(w.Messages().isEmpty());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(fields.size(), 2);
    // The new field is appended behind "Total", hence index 1.
    const QVariantMap added = fields[1].toMap();
    QCOMPARE(added["Name"].toString(), QString("North_East"));
    QCOMPARE(added["ObjectName"].toString(), w.View->Name());
    QCOMPARE(added["Kind"].toString(), QString("dkValue"));
    QCOMPARE(added["Field"].toString(), QString("Amount"));
    QCOMPARE(added["Filters"].toStringList(), kFilters);
    QCOMPARE(added["Format"].toString(), QString("#,##0"));
    QVERIFY(!added["UseName"].toBool());
    // One edit of the worksheet, read-only as before; nothing sent.
    QCOMPARE(w.Frame->UndoCount(), undo + 1);
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Text->Value("ReadOnly").toBool());
    QVERIFY(w.Server.Take().empty());
    const auto docFields = richtext::FieldsOf(w.Text->Document().Body());
    if (insert) {
      // "Total" was only listed as a field and never placed in the text, so the document holds
      // just the new one.
      QCOMPARE(docFields.size(), std::size_t(1));
      QCOMPARE(RichEditItemText(added), QString("120"));
      QCOMPARE(docFields[0].Code, QString("DOCVARIABLE North_East"));
      QCOMPARE(docFields[0].Result, QString("120"));
      QVERIFY(w.Text->Value("Text").toString().contains("DOCVARIABLE North_East"));
    } else {
      QVERIFY(docFields.empty());
      // A field that is not placed has no value recorded with it yet.
      QVERIFY(!added.contains("Value") || added["Value"].isNull());
      QCOMPARE(w.Text->Value("Text").toString(), before);
    }
    // Undone, the field is gone.
    QVERIFY(w.Frame->Undo());
    // Looked up by name after the undo, so the check does not depend on w.Text still pointing to
    // the worksheet's component.
    auto* text = qobject_cast<TIntRichEdit*>(w.Frame->FindComponent("Report"));
    QCOMPARE(text->Fields().size(), 1);
  }

  // OK of the flow chart: a box bound to the cell, at the default place without a point (off
  // any box on that corner), centred on a drop point and kept inside the drawing.
  void flowChartOK_data() {
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("zoom");  // of the chart's view; 0: none shown
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("menu") << QPoint(-1, -1) << false << 0 << QPoint(24, 24);
    // The default corner (24, 24) is occupied by the box made below, so the new one moves 24
    // further both ways.
    QTest::newRow("menu, corner taken") << QPoint(-1, -1) << true << 0 << QPoint(48, 48);
    // The drop point becomes the middle of a 120 x 48 box: 200 - 60 = 140 and 100 - 24 = 76.
    QTest::newRow("dropped") << QPoint(200, 100) << false << 0 << QPoint(140, 76);
    // Centring would give (-50, -14), and both are raised to 0. The box at (24, 24) does not push
    // it away: a drop point is followed even where boxes overlap.
    QTest::newRow("dropped near the corner") << QPoint(10, 10) << true << 0 << QPoint(0, 0);
    QTest::newRow("dropped on a view at 100 %") << QPoint(200, 100) << false << 100 << QPoint(140, 76);
    // Where the drawing shows the point: at twice the size, half as far from its corner.
    QTest::newRow("dropped on a view at 200 %") << QPoint(200, 100) << false << 200 << QPoint(40, 26);
  }
  void flowChartOK() {
    QFETCH(QPoint, drop);
    QFETCH(bool, taken);
    QFETCH(int, zoom);
    QFETCH(QPoint, topLeft);
    TWorld w;
    w.View->Connect();
    w.Server.Take();
    if (taken) {
      flow::TFlowDiagram d;
      flow::TFlowBox b;
      b.Rect = QRect(24, 24, 120, 48);
      d.Boxes = {b};
      w.Chart->SetDiagram(d);
    }
    // The view is never handed to the window, which gets only the component's name and the point.
    // Without a view the point is taken as a place in the drawing, the same result as at 100 %.
    std::unique_ptr<TFlowChartView> shown;
    if (zoom > 0) {
      w.Chart->SetValue("Zoom", zoom);
      shown = std::make_unique<TFlowChartView>(*w.Chart, nullptr);
      shown->resize(400, 300);
    }
    w.Frame->SetModified(false);
    const int undo = w.Frame->UndoCount();
    TEditorFlowChartDirectForm form;
    form.LoadDirect("FlowChart", drop.x(), drop.y(), w.View, "North East", kFields, kFilters);
    form.ButtonOK->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // New boxes are appended, so the last one is the added box whether or not the corner was
    // taken.
    const flow::TFlowBox& box = w.Chart->Diagram().Boxes.back();
    QCOMPARE(box.Rect, QRect(topLeft, QSize(120, 48)));
    QCOMPARE(box.Caption, QString("North East"));
    QCOMPARE(box.Name, w.View->Name());
    QCOMPARE(box.Kind, client::dkValue);
    QCOMPARE(box.Field, QString("Amount"));
    QCOMPARE(box.Filters, kFilters);
    QCOMPARE(box.Format, QString("#,##0"));
    // The caption and the formatted value on a line of its own; 120 is what the scripted server
    // gave for record 0.
    QCOMPARE(flow::BoxText(box), QString("North East\n120"));
    QCOMPARE(w.Frame->UndoCount(), undo + 1);
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Server.Take().empty());
  }

  // The refusals of the flow chart and the spreadsheet; the spreadsheet's formula.
  void refusalsAndFormula() {
    TWorld w;
    TEditorFlowChartDirectForm chart;
    chart.LoadDirect({}, -1, -1, w.View, "x", kFields, kFilters);
    chart.EditFlowChart->setCurrentIndex(-1);
    chart.ButtonOK->click();
    TEditorSpreadSheetDirectForm sheet;
    sheet.LoadDirect({}, w.View, kFilters, kFields);
    // The list offers only spreadsheets, so the wrong target has to be put in by hand to reach the
    // refusal on OK.
    sheet.EditSpreadSheet->addItem("Label");  // a worksheet component of another class
    sheet.EditSpreadSheet->setCurrentText("Label");
    sheet.ButtonOK->click();
    QCOMPARE(w.Messages(), (QStringList{"Invalid flowchart.", "Invalid spreadsheet."}));
    QVERIFY(w.Chart->Diagram().Empty());
    QVERIFY(!w.Frame->Modified());
    // The refused window stays usable: with a valid target the same OK succeeds. The list compared
    // below has one entry, so the refused click wrote nothing.
    sheet.EditSpreadSheet->setCurrentText("Sheet");
    sheet.ButtonOK->click();
    QCOMPARE(w.Sheet->Written,
             QStringList{QString(R"(=XVALUEFORMAT("%1";"Amount";"Region";"North East"))").arg(w.View->Name())});
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
  }

  // Closing in any way keeps the boxes' texts; Escape is Cancel and changes nothing.
  void settingsAfterCancel() {
    TWorld w;
    {
      // The block destroys the window before the store is read and the next window is built.
      TEditorRichEditDirectForm form;
      form.LoadDirect({}, w.View, kFilters, kFields, "n");
      form.EditRichEdit->setCurrentText("Report");
      form.EditField->setCurrentText("Count");
      form.EditInsert->setChecked(true);
      form.show();
      QTest::keyClick(&form, Qt::Key_Escape);
      QCOMPARE(form.result(), int(QDialog::Rejected));
    }
    QCOMPARE(w.Setting("EditorRichEditDirectForm", "RichEdit"), QString("Report"));
    QCOMPARE(w.Setting("EditorRichEditDirectForm", "Field"), QString("Count"));
    QVERIFY(w.Store.ReadBool("Form\\EditorRichEditDirectForm\\Edit", "Insert", false));
    QVERIFY(w.Text->Fields().isEmpty());
    TEditorRichEditDirectForm next;
    // Checked before any LoadDirect: the constructor alone restores "Insert".
    QVERIFY(next.EditInsert->isChecked());
    TEditorFlowChartDirectForm chart;
    chart.LoadDirect({}, -1, -1, w.View, "x", kFields, kFilters);
    // Rejecting a window that was never shown saves its choices too.
    chart.reject();
    QCOMPARE(w.Setting("EditorFlowChartDirectForm", "FlowChart"), QString("FlowChart"));
    QVERIFY(w.Chart->Diagram().Empty());
  }

  // The views' OpenDirect reaches the window of the target kind through the installed hook.
  void hookOpensTheWindow_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("form");
    QTest::newRow("rich text") << int(dtRichEdit) << "EditorRichEditDirectForm";
    QTest::newRow("flow chart") << int(dtFlowChart) << "EditorFlowChartDirectForm";
    QTest::newRow("spreadsheet") << int(dtSpreadSheet) << "EditorSpreadSheetDirectForm";
  }
  void hookOpensTheWindow() {
    QFETCH(int, target);
    QFETCH(QString, form);
    TWorld w;
    StudioKinds();
    w.View->Connect();
    w.Server.Take();
    QString shown, caption;
    // Runs while OpenDirect is still waiting in the window's own event loop, and ends that wait by
    // clicking OK. The spreadsheet window has neither line edit, so caption stays empty for it.
    auto press = [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      shown = modal->objectName();
      if (auto* name = modal->findChild<QLineEdit*>("EditName")) caption = name->text();
      if (auto* name = modal->findChild<QLineEdit*>("EditCaption")) caption = name->text();
      modal->findChild<QPushButton*>("ButtonOK")->click();
    };
    // Nothing opens without a focused record.
    w.View->FocusRecord(-1);
    // This call has to return by itself, as no press is queued to close a window.
    w.View->OpenDirect(TDirectTarget(target), {}, -1, -1);
    QVERIFY(shown.isEmpty());
    w.View->FocusRecord(0);
    // Queued before the call, since OpenDirect returns only after the window is closed; the timer
    // fires inside the window's event loop.
    QTimer::singleShot(0, press);
    w.View->OpenDirect(TDirectTarget(target), {}, -1, -1);
    QCOMPARE(shown, form);
    if (target == dtRichEdit) {
      QCOMPARE(caption, QString("North_East"));
      // No sender and nothing remembered: "Comment" comes before "Report", so the field lands in
      // w.Other.
      QCOMPARE(w.Other->Fields().size(), 1);  // the first of the sorted targets
    } else if (target == dtFlowChart) {
      QCOMPARE(caption, QString("North East"));
      QCOMPARE(w.Chart->Diagram().Boxes.size(), std::size_t(1));
    } else {
      QCOMPARE(w.Sheet->Written.size(), 1);
    }
  }

  // Every text the windows show has its German text (but those the same in German), and the
  // control names; the pictures.
  void germanTextsAndPictures() {
    // Texts that are spelled alike in both languages and would otherwise be reported as
    // untranslated.
    const std::set<QString> same{"OK", "Name"};
    auto texts = [](int iLanguage) {
      // The language is set before the windows are built, and each call builds new ones. -1 gives
      // the English texts, 0 the German ones.
      ApplyStudioLanguage(iLanguage);
      std::map<QString, QString> all;
      widgets::testing::MergeShownTexts(all, new TEditorRichEditDirectForm);
      widgets::testing::MergeShownTexts(all, new TEditorFlowChartDirectForm);
      widgets::testing::MergeShownTexts(all, new TEditorSpreadSheetDirectForm);
      // The refusals appear in no window at rest, so they are added by hand.
      all["messages"] = LnStr("Invalid text.") + LnStr("Invalid spreadsheet.") + LnStr("Invalid flowchart.");
      return all;
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    QStringList missing;
    // Each entry starts with where the text was found, up to the first ": "; only the text behind
    // it is kept, so one shared by several windows is reported once.
    for (const QString& left : widgets::testing::Untranslated(english, german, same)) missing << left.section(": ", 1);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
    ApplyStudioLanguage(0);
    QCOMPARE(LnStr("Invalid spreadsheet."), QString("Ungültiges Tabellenblatt."));
    TWorld w;
    TEditorRichEditDirectForm text;
    text.LoadDirect({}, w.View, kFilters, kFields, "North East");
    TEditorFlowChartDirectForm chart;
    chart.LoadDirect({}, -1, -1, w.View, "North East", kFields, kFilters);
    TEditorSpreadSheetDirectForm sheet;
    sheet.LoadDirect({}, w.View, kFilters, kFields);
    const std::vector<std::pair<QDialog*, QStringList>> forms{
        {&text, {"EditName", "EditField", "EditRichEdit", "EditInsert", "ButtonOK", "ButtonCancel"}},
        {&chart, {"EditCaption", "EditField", "EditFlowChart", "ButtonOK", "ButtonCancel"}},
        {&sheet, {"EditField", "EditSpreadSheet", "ButtonOK", "ButtonCancel"}}};
    for (const auto& [form, names] : forms) {
      for (const QString& name : names) QVERIFY2(form->findChild<QWidget*>(name), qPrintable(name));
      form->show();
      form->adjustSize();
      QVERIFY(form->grab().save(ShotPath(form->objectName())));
    }
    QCOMPARE(text.windowTitle(), LnStr("Format Text"));
    // The language holds for the whole process, so it is put back for whatever runs next.
    ApplyStudioLanguage(-1);
  }
};

QTEST_MAIN(DirectFormsTest)
#include "DirectFormsTest.moc"
