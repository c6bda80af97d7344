// The record input window against a real server: a record read, a typed number and a text
// written, and the server's own reading of the record afterwards.
#include <QTableWidget>
#include <QtTest>

#include "PropertyServer.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/WinInputForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using namespace zelq::studio;

// One server serves the whole class: initTestCase builds the table and one record, and the test
// slot then changes that record. A further slot would find the values this one left behind.
class WinInputFormE2ETest : public QObject {
  Q_OBJECT
  inspector::testing::TInspectorServer FWorld;

private slots:
  void initTestCase() {
    // The window shows and reads numbers with the user's separators, so the texts "7,00" and
    // "12,5" below hold only under this locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::string error;
    QVERIFY2(FWorld.Start(error), error.c_str());
    QVERIFY(FWorld.Send({"CREATE DIMENSIONS", "DIMENSION=Region,Product"}));
    QVERIFY(FWorld.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FWorld.Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"}));
    QVERIFY(FWorld.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount", "STRING=Note"}));
    QVERIFY(
        FWorld.Send({"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[North],[Product].[Apple]", "VALUE=[Amount].[7]"}));
  }
  void cleanupTestCase() { FWorld.Server.reset(); }

  void writesTheRecord() {
    model::TRecordingPrompt prompt;
    TWinInputForm d(prompt, &FWorld.Runner, &FWorld.Connection, nullptr);
    TRecordSource source;
    // Both dimensions get an item at once, so LoadTable can read the record without a button being
    // used. The two rows are the fields Amount and Note.
    source.Item = [](const QString& iDimension) { return iDimension == "Region" ? "North" : "Apple"; };
    d.LoadTable(nullptr, "Sales", source);
    QCOMPARE(d.GridRecord->rowCount(), 2);
    QCOMPARE(d.GridRecord->item(0, 1)->text(), QString("7,00"));
    QVERIFY(d.SetValue(0, "12,5"));
    QVERIFY(d.SetValue(1, "Checked"));
    QVERIFY2(prompt.Messages.isEmpty(), qPrintable(prompt.Messages.join('|')));
    // Reads the record back, so the cells show what the server stored: the typed "12,5" returns as
    // "12,50".
    d.UpdateRecord();
    QCOMPARE(d.GridRecord->item(0, 1)->text(), QString("12,50"));
    QCOMPARE(d.GridRecord->item(1, 1)->text(), QString("Checked"));
    // A command of its own, past the window, proves that the values reached the server and not
    // just the grid.
    client::TCommand read(FWorld.Connection, true);
    read.Input() = {"SHOW RECORDS",   "TABLE=[Sales]", "FILTER=[Region].[North]", "FILTER=[Product].[Apple]",
                    "FIELD=[Amount]", "FIELD=[Note]"};
    QVERIFY(read.Run());
    QCOMPARE(read.Table().RecordCount(), 1);
    QCOMPARE(read.Table().Value(0, "Amount").AsDouble(), 12.5);
    QCOMPARE(read.Table().Value(0, "Note").AsString(), std::string("Checked"));
    d.ButtonClose->click();
    // Closing counts as OK because values were written.
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(WinInputFormE2ETest)
#include "WinInputFormE2ETest.moc"
