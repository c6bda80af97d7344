// The data input window and the table structure explorer against a real ZelqServer: cells typed
// under a decimal-comma locale stored with the right value, rows and records deleted, and the
// explorer's levels shown row by row over a tree, each checked with the server's own answers.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "ToolHostFixture.h"
#include "zelq/studio/DataInputForm.h"
#include "zelq/studio/DataStructureForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using studio::TDataInputForm;
using studio::test::Shoot;

class DataWindowsServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  model::TRecordingPrompt& FPrompt = FHost.Prompt;
  client::TIniStore FSettings;

  studio::TToolHost Host() { return studio::test::ServerToolHost(FHost, FSettings); }

  // The Sales records of Region North as the server holds them: month|amount|channel, sorted.
  QStringList Stored() {
    client::TCommand c(FHost.Connection, true);
    if (!c.Run({"SHOW RECORDS", "TABLE=[Months]", "FILTER=[Region].[North]", "DIMENSION=[Period].[Period].[Caption1]",
                "FIELD=[Amount]", "FIELD=[Channel]"}))
      return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList rows;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      rows << QString::fromStdString(c.Table().Value(r, "Period").AsString() + "|" +
                                     c.Table().Value(r, "Amount").AsString() + "|" +
                                     c.Table().Value(r, "Channel").AsString());
    rows.sort();
    return rows;
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
    FHost.Send({"CREATE DIMENSION", "DIMENSION=Period"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Period", "ITEM=[01].[January],[02].[February],[03].[March]"});
    FHost.Send({"CREATE TABLE", "TABLE=Months", "DIMENSION=Period,Region", "DOUBLE=Amount", "STRING=Channel"});
    FHost.Send({"SET RECORDS", "TABLE=Months", "RECORD=I.[Period].[01],I.[Region].[North],V.[Amount].[10]",
                "RECORD=I.[Period].[03],I.[Region].[North],V.[Amount].[4]",
                "RECORD=I.[Period].[03],I.[Region].[South],V.[Amount].[8]"});
  }

  void cleanup() {
    QLocale::setDefault(QLocale::c());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
    FPrompt.Questions.clear();
    FPrompt.Answer = 1;
    FHost.Recorder.Take();
  }

  void inputCellsAreStoredUnderADecimalCommaLocale() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* w = new TDataInputForm(Host());
    w->LoadTable("months");
    QCOMPARE(w->Dimension(), QString("Period"));
    QCOMPARE(int(w->Filters().size()), 1);
    w->Filters()[0]->SetItem("North=Norden");
    emit w->Filters()[0]->ItemChosen();
    auto rows = [&] {
      QStringList r;
      for (int i = 0; i < w->RecordCount(); ++i)
        r << w->CellText(i, 0) + "|" + w->CellText(i, 1) + "|" + w->CellText(i, 2) + "|" + w->CellText(i, 3);
      return r;
    };
    QCOMPARE(rows(), QStringList({"1|01 (January)|10|", "0|02 (February)||", "1|03 (March)|4|"}));
    // Typed as a German user types: the server gets "2.5" and keeps 2.5.
    QVERIFY(w->WriteCell(1, 2, "2,5"));
    QVERIFY(w->WriteCell(1, 3, "Web shop"));
    QVERIFY(w->WriteCell(0, 2, "1.234,75"));
    QCOMPARE(rows()[1], QString("1|02 (February)|2.5|Web shop"));
    QCOMPARE(Stored(), QStringList({"01=January|1234.75|", "02=February|2.5|Web shop", "03=March|4|"}));
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    Shoot(*w, "DataInputFormServer");

    // Deleting a selection: only the stored rows go, South keeps its record.
    FPrompt.Answer = 0;
    w->MenuEditSelectAllClick();
    w->MenuEditDeleteRecordsClick();
    QCOMPARE(Stored(), QStringList());
    QCOMPARE(rows(), QStringList({"0|01 (January)||", "0|02 (February)||", "0|03 (March)||"}));
    // Under the filters: the server's count is shown.
    QVERIFY(w->WriteCell(2, 2, "7"));
    w->MenuFiltersDeleteRecordsClick();
    QCOMPARE(FPrompt.Messages, QStringList({"Records: 1"}));
    QCOMPARE(Stored(), QStringList());
    client::TCommand south(FHost.Connection, true);
    QVERIFY(south.Run({"SHOW RECORDS", "TABLE=[Months]", "FIELD=[Amount]"}));
    QCOMPARE(south.Table().RecordCount(), 1);
    w->close();
  }

  void structureListsTheCalendarDimensionsADayConvertsTo() {
    FHost.Send({"CREATE TABLE", "TABLE=Days", "DIMENSION=Day,Region", "DOUBLE=Amount"});
    auto* w = new studio::TDataStructureForm(Host());
    w->LoadTable("Days");
    QVERIFY(w->PageControlDimensions->isTabVisible(w->PageControlDimensions->indexOf(w->TabConverts)));
    QStringList converts;
    for (int i = 0; i < w->TreeConverts->topLevelItemCount(); ++i)
      converts << w->TreeConverts->topLevelItem(i)->text(0);
    QVERIFY2(converts.contains("Month") && converts.contains("Year") && !converts.contains("Day"),
             qPrintable(converts.join("|")));
    QVERIFY(!w->TreeConverts->topLevelItem(0)->isExpanded() || w->TreeConverts->topLevelItem(0)->childCount() == 0);
    w->close();
    // Sales has no calendar field: no Converts page.
    w = new studio::TDataStructureForm(Host());
    w->LoadTable("Sales");
    QVERIFY(!w->PageControlDimensions->isTabVisible(w->PageControlDimensions->indexOf(w->TabConverts)));
    w->close();
  }

  void structureLevelsShowRowsOverATree() {
    QTemporaryDir folder;
    const QString file = folder.path() + "/Sales.csv";
    studio::TToolHost host = Host();
    host.SaveFileName = [&](const QString&, const QString&) { return file; };
    auto* w = new studio::TDataStructureForm(host);
    w->LoadTable("sales");
    QCOMPARE(w->DimensionCount(), 0);
    QCOMPARE(w->FieldCount(), 2);
    const auto pick = [&](const QString& iName, int iNth = 0) {
      const auto found = w->TreeDimensions->findItems(iName, Qt::MatchExactly | Qt::MatchRecursive, 0);
      QVERIFY(found.size() > iNth);
      w->TreeDimensions->setCurrentItem(found[iNth]);
    };
    // Region through its tree Areas: the sums of every node, the tree's levels indented.
    pick("Areas");
    w->AddLevel(w->TreeDimensions);
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    // (A caption that begins with the name stands alone; texts are summed as the server joins them.)
    QCOMPARE(w->ShownRows(),
             QStringList({"Alle|60.00|Web...", "  Cold (Kalt)|30.00|Web...", "    North (Norden)|10.00|Web",
                          "    East (Osten)|20.00|Shop", "  Warm|30.00|Web", "    South (Sueden)|30.00|Web"}));
    // Product below: a Sum row restricts by its tree node, an item row by its item.
    pick("Product");
    w->AddLevel(w->TreeDimensions);
    FHost.Recorder.Take();
    QVERIFY(w->FocusRow(1));
    w->MenuDataShowRowClick();
    const QStringList asked = filters::test::RequestTexts(FHost.Recorder.Take());
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].endsWith("FILTERTREE=[Region].[Areas].[Cold]"), qPrintable(asked.join("\n")));
    QVERIFY(w->FocusRow(5));  // East, below Cold's two products and North
    QCOMPARE(w->ShownRows()[5], QString("    East (Osten)||20.00|Shop"));
    w->MenuDataShowRowClick();
    QCOMPARE(filters::test::RequestTexts(FHost.Recorder.Take()).value(0).section(" / ", -1),
             QString("FILTER=[Region].[East]"));
    // A sum's new rows come before its old ones.
    QCOMPARE(w->ShownRows(),
             QStringList({"Alle||60.00|Web...", "  Cold (Kalt)||30.00|Web...", "    |Apple|10.00|Web",
                          "    |Pear|20.00|Shop", "    North (Norden)||10.00|Web", "    East (Osten)||20.00|Shop",
                          "      |Pear|20.00|Shop", "  Warm||30.00|Web", "    South (Sueden)||30.00|Web"}));
    // Show Parents: the first level again (the rows shown deeper are gone, the expanded ones
    // stay), and the product rows repeat their parent's text.
    w->MenuViewShowParents->setChecked(true);
    w->UpdateFirst(true);
    QCOMPARE(w->ShownRows().size(), 6);
    QVERIFY(w->FocusRow(5));
    w->MenuDataShowRowClick();
    QCOMPARE(w->ShownRows().last(), QString("      South (Sueden)|Apple|30.00|Web"));
    w->resize(900, 520);
    Shoot(*w, "DataStructureFormServer");
    // The print holds the rows shown, headed by the table; the export writes them.
    QString caption;
    int printed = 0;
    w->ShowPreview = [&](const widgets::IPageSource& iPages, widgets::TPageSetup&) {
      caption = iPages.Caption();
      printed = iPages.RowCount();
    };
    w->MenuPrintClick();
    QCOMPARE(caption, QString("Sales"));
    QCOMPARE(printed, w->ShownRows().size());
    w->MenuExportClick();
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    QVERIFY2(text.contains("Region (Areas)") && text.contains("Apple") && text.contains("South"), qPrintable(text));
    // A filter on Product: every level's request is restricted.
    pick("Product");
    w->DropFilter(w->TreeDimensions);
    QCOMPARE(w->DimensionCount(), 1);
    QVERIFY(w->Filters()[0]->SetItems(QStringList{"Pear="}));
    QCOMPARE(w->ShownRows().first(), QString("Alle|20.00|Shop"));
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    w->close();
  }
};

QTEST_MAIN(DataWindowsServerTest)
#include "DataWindowsServerTest.moc"
