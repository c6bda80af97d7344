// Calverin driven from outside (--ui-test) against a real server: a worksheet holding a value
// opens after the log-on; the driver reads the value's text, arrow and colours as its data; in
// design mode a double click opens the value's editor, whose New list adds an item and whose
// Activate makes it the shown one; the saved worksheet is the golden one. Pictures of both.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignerServer.h"
#include "PresenterSettings.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"

using namespace zelq;

namespace {

QString Shots() {
  QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/value";
  QDir().mkpath(dir);
  return dir;
}

// The worksheet: a value over the whole frame, its Amount above the greater threshold.
const char* const kWorksheet =
    "object ValuesForm: TIntFrame\r\n"
    "  object ValueSales: TIntValue\r\n"
    "    Align = alClient\r\n"
    "    Font.Size = 20\r\n"
    "    TextSettings.HorzAlign = Center\r\n"
    "    Color = -1\r\n"
    "    Table = 'Sales'\r\n"
    "    Header = 'Amount'\r\n"
    "    Value = 'Amount'\r\n"
    "    ArrowPosition = apRight\r\n"
    "    GreaterValue = 10000.000000000000000000\r\n"
    "    Values = <\r\n"
    "      item\r\n"
    "        UID = '0123456789ABCDEF0123456789ABCDEF'\r\n"
    "        Field = 'Amount'\r\n"
    "        FieldCaption = 'Amount'\r\n"
    "        Format = '#,##0'\r\n"
    "      end>\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

class ValueDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount,Units"}));
    QVERIFY(FServer.Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],V.[Amount].[12000],V.[Units].[3]",
                          "RECORD=I.[Region].[South],V.[Amount].[500],V.[Units].[4]"}));
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("App\\Values", kWorksheet)));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void showsTheTotalAndEditsItsItems() {
    const QString home = FHome.path() + "/calverin";
    QVERIFY(presenter::test::WriteSettings(home + "/data",
                                           presenter::test::LogOnSettings(FServer.Server->Port(), "Sys", "Values")));
    designer::test::TUiProcess ui;
    QVERIFY(ui.Start(ZELQ_PRESENTER_PATH, {}, home));
    QVERIFY(ui.OkSoon(QString("type DesktopLogonForm/EditPassword ") + e2e::kSysPassword));
    QVERIFY(ui.Ok("click DesktopLogonForm/ButtonOK"));
    // The frame's load connected the value: one request without dimension, NULLS or MAXRECORDS.
    QVERIFY(ui.TreeHolds(
        R"("data":{"arrow":"arUp","arrowColor":"#00B050","text":"Amount\r\n12,500","textColor":"#000000"})"));
    QStringList consolidate;
    for (const auto& r : ui.Ask("sent").value("requests").toArray())
      if (r.toArray().first().toString() == "CONSOLIDATE RECORDS")
        for (const auto& l : r.toArray()) consolidate << l.toString();
    QCOMPARE(consolidate.mid(0, 5), (QStringList{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "GROUPSTOFILTERS=False",
                                                 "THREADS=True", "SUM=[Amount].[Amount].[Default]"}));
    for (const QString& l : consolidate)
      QVERIFY2(!l.startsWith("DIMENSION") && !l.startsWith("NULLS") && !l.startsWith("MAXRECORDS"), qPrintable(l));
    const QJsonObject grab = ui.Ask("grab DesignTabControl/ValueSales " + Shots() + "/CalverinValue.png");
    if (!grab.value("ok").toBool()) qWarning() << grab;
    QVERIFY(grab.value("ok").toBool());
    // The editor: a number from the New list, activated, closed; the worksheet saved.
    // Calverin opens in design mode for a designer.
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("click DesignTabControl/ValueSales 40 40 double"));
    QVERIFY(ui.TreeHolds("\"name\":\"EditorValueForm\""));
    QVERIFY(ui.Ok("trigger MenuValuesNewNumber_Units"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("select EditorValueForm/ListViewValues 1 0"));
    QVERIFY(ui.Ok("trigger MenuValuesActivate"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.TreeHolds(R"("text":"Units\r\n7")"));
    QVERIFY(ui.Ok("grab EditorValueForm " + Shots() + "/CalverinEditorValueForm.png"));
    QVERIFY(ui.Ok("click EditorValueForm/ButtonClose"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("trigger MenuFileSave"));
    QVERIFY(ui.Ok("idle"));
    QString saved = QString::fromStdString(FServer.Text("App\\Values"));
    saved.replace(QRegularExpression("UID = '[0-9A-F]{32}'"), "UID = '(uid)'");
    saved.replace(QRegularExpression("Frame_[0-9A-F]{32}"), "Frame_(uid)");
    const QString golden = ZELQ_SOURCE_DIR "/presenter/tests/data/ValueSaved.txt";
    designer::test::CompareGolden(saved, golden);
    QVERIFY(ui.Quit());
  }
};

QTEST_MAIN(ValueDrivenTest)
#include "ValueDrivenTest.moc"
