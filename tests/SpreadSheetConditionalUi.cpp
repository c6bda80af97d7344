// Conditional formats driven from outside (--ui-test) against a real server: a stored worksheet's
// spreadsheet shows its rules' colours on filled and empty cells; in its editor copy and paste,
// fill and Clear Formats carry them with the cells, each one step of the history, and Close
// brings them back onto the worksheet.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "SpreadSheet/SpreadSheet.h"
#include "StudioUiFixture.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

const char* const kForm = "EditorSpreadSheetForm";
const char* const kGreen = "#00B050";

QString In(const QString& iPath) { return QString(kForm) + "/" + iPath; }

}  // namespace

class SpreadSheetConditionalUi : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;
  designer::test::TUiProcess FStudio;

  // A cell of a sheet widget's data ("SpreadSheet": the editor's copy, "Figures": the
  // worksheet's), empty when it is not listed.
  QJsonObject Cell(const QString& iWidget, const QString& iRef) {
    for (const QJsonValue& c : FStudio.Node(iWidget).value("data").toObject().value("cells").toArray())
      if (c.toObject().value("ref").toString() == iRef) return c.toObject();
    return {};
  }
  // The fill a rule gives the cell, "" when no rule changes it.
  QString RuleFill(const QString& iWidget, const QString& iRef) {
    return Cell(iWidget, iRef).value("shown").toObject().value("fill").toString();
  }
  void Act(const QString& iCommand) {
    const QJsonObject answer = FStudio.Ask(iCommand);
    QVERIFY2(answer.value("ok").toBool(),
             qPrintable(iCommand + ": " + QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    const QJsonObject idle = FStudio.Ask("idle");
    QVERIFY2(idle.value("ok").toBool(), qPrintable(iCommand + " then idle"));
  }
  // The area from the cell down and right by the counts, as one selection.
  void SelectArea(int iRow, int iColumn, int iDown, int iRight) {
    Act("select " + In("SpreadSheet") + QString(" %1 %2").arg(iRow).arg(iColumn));
    for (int i = 0; i < iDown; ++i) Act("key " + In("SpreadSheet") + " Shift+Down");
    for (int i = 0; i < iRight; ++i) Act("key " + In("SpreadSheet") + " Shift+Right");
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    QVERIFY(designer::test::AddRegionSalesTable(*sheet, host));
    auto* spread = qobject_cast<TIntSpreadSheet*>(sheet->CreateComponent("TIntSpreadSheet", *sheet, "Figures"));
    QVERIFY(spread);
    spread->Init(host);
    spread->SetValue("Align", "alClient");
    sheet::TWorkbook& book = spread->Book();
    book.SetInput(0, 0, 1, "Amount");
    for (int r = 1; r <= 3; ++r) book.SetInput(0, r, 1, std::to_string(r * 10));
    // B2:C4 turn green beside an amount over 15: the empty C cells as well.
    sheet::TConditionalRule rule;
    rule.Area = *sheet::ParseAreaA1("B2:C4");
    rule.Kind = sheet::TRuleKind::Formula;
    rule.Operands.emplace_back();
    QVERIFY(book.ParseRuleOperand(0, rule.Area, "=$B2>15", rule.Operands.back()));
    rule.FillColor = 0x00B050u;
    rule.FontColor = 0xFFFFFFu;
    rule.Bold = true;
    book.Sheet(0).Rules.push_back(std::move(rule));
    spread->BookChanged();
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Figures", sheet->ToText().toStdString())));
    QVERIFY(designer::test::StartStudioOn(FStudio, FServer, "Figures", FHome.path() + "/ui-spreadsheet-rules"));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void theWorksheetShowsTheRules() {
    const QJsonObject b3 = Cell("Figures", "B3");
    QCOMPARE(b3.value("shown").toObject().value("fill").toString(), QString(kGreen));
    QCOMPARE(b3.value("shown").toObject().value("font").toString(), QString("#FFFFFF"));
    QVERIFY(b3.value("shown").toObject().value("bold").toBool());
    QCOMPARE(RuleFill("Figures", "C4"), QString(kGreen));  // empty, listed for its colour
    QCOMPARE(Cell("Figures", "C4").value("text").toString(), QString());
    QVERIFY(!Cell("Figures", "B2").contains("shown"));  // 10 is not over 15
    QVERIFY(Cell("Figures", "C2").isEmpty());
    QVERIFY(FStudio.OkSoon("grab DesignPageControl " + designer::test::ShotPath("SpreadSheetRulesOnWorksheet")));
  }

  void copyAndPasteCarryTheRules() {
    QVERIFY(FStudio.Ok("click DesignPageControl/Figures 200 120 double"));
    QVERIFY(FStudio.OkSoon("idle"));
    SelectArea(1, 1, 2, 1);  // B2:C4
    Act("key " + In("SpreadSheet") + " Ctrl+C");
    Act("select " + In("SpreadSheet") + " 1 4");  // E2
    Act("key " + In("SpreadSheet") + " Ctrl+V");
    // $B stays: the pasted cells still look at the amounts in B.
    QCOMPARE(Cell("SpreadSheet", "E3").value("text").toString(), QString("20"));
    QCOMPARE(RuleFill("SpreadSheet", "E3"), QString(kGreen));
    QCOMPARE(RuleFill("SpreadSheet", "F4"), QString(kGreen));
    QCOMPARE(RuleFill("SpreadSheet", "E2"), QString());
    // The text on the clipboard is the cells' texts only.
    const QJsonObject clip = FStudio.Ask("clipboard");
    QCOMPARE(clip.value("text").toString(), QString("10\t\n20\t\n30\t\n"));
  }

  void fillExtendsTheRules() {
    SelectArea(3, 1, 2, 0);  // B4:B6
    Act("trigger MenuFillDown");
    QCOMPARE(Cell("SpreadSheet", "B6").value("text").toString(), QString("30"));
    QCOMPARE(RuleFill("SpreadSheet", "B6"), QString(kGreen));
    QCOMPARE(RuleFill("SpreadSheet", "C6"), QString());  // not filled
  }

  void clearFormatsTakesThemOffAsOneStep() {
    SelectArea(1, 4, 2, 1);  // E2:F4
    Act("trigger MenuEditClearFormats");
    QCOMPARE(RuleFill("SpreadSheet", "E3"), QString());
    QVERIFY(Cell("SpreadSheet", "F4").isEmpty());
    QCOMPARE(RuleFill("SpreadSheet", "C4"), QString(kGreen));  // outside the cleared cells
    Act("key " + In("SpreadSheet") + " Ctrl+Z");
    QCOMPARE(RuleFill("SpreadSheet", "E3"), QString(kGreen));
    QCOMPARE(RuleFill("SpreadSheet", "F4"), QString(kGreen));
    QVERIFY(FStudio.OkSoon("grab " + QString(kForm) + " " + designer::test::ShotPath("SpreadSheetRulesInEditor")));
  }

  void closeBringsThemToTheWorksheet() {
    Act("click " + In("ButtonClose"));
    QCOMPARE(RuleFill("Figures", "F4"), QString(kGreen));
    QCOMPARE(RuleFill("Figures", "B6"), QString(kGreen));
    const QJsonObject quit = FStudio.Ask("quit");
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(FStudio.Ok("click WinAskForm/ButtonNo"));
    QVERIFY(FStudio.Ended());
  }
};

QTEST_MAIN(SpreadSheetConditionalUi)
#include "SpreadSheetConditionalUi.moc"
