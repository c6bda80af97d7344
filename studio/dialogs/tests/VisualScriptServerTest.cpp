// The visual formula editor against a real ZelqServer: a table's formula loaded, changed, saved
// and computed in the table's records; an unchanged OK sends SHOW's lines in their canonical form
// and SHOW answers the same afterwards.
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/studio/VisualScriptForm.h"

using namespace zelq;
using studio::TEditorVisualScriptForm;

// The tests share one server and build on each other: the first saves the formula for Amount that
// the second expects to find. The second therefore fails when run alone, and a new test that
// changes Sales belongs behind both.
class VisualScriptServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;

  // Asks the server directly, not through the form or the recorder, so it does not show up among
  // the requests a test counts. An error comes back as the only line, which makes a comparison
  // fail with the server's text in view.
  QStringList Shown() {
    client::TCommand c(FHost.Connection, true);
    if (!c.Run({"SHOW TABLE VISUAL", "TABLE=[Sales]"})) return {QString::fromStdString(c.Error())};
    QStringList lines;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      lines << QString::fromStdString(c.Table().Value(r, "Name").AsString() + "=" +
                                      c.Table().Value(r, "Value").AsString());
    return lines;
  }

  // The values of one field as text, one for each record in the order the server lists them.
  QStringList Records(const char* iField) {
    client::TCommand c(FHost.Connection, true);
    if (!c.Run({"SHOW RECORDS", "TABLE=[Sales]", std::string("FIELD=") + iField}))
      return {QString::fromStdString(c.Error())};
    QStringList values;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      values << QString::fromStdString(c.Table().Value(r, 0).AsString());
    return values;
  }

  TEditorVisualScriptForm* Open() {
    auto* f = new TEditorVisualScriptForm(FHost.Prompt, {&FHost.Recorder, &FHost.Connection}, nullptr);
    f->LoadTable("Sales");
    return f;
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.Send({"CREATE DIMENSIONS", "DIMENSION=Region"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"});
    // Items need their dimension, the table its dimension, and the records all of these, so the
    // order of the requests is fixed.
    FHost.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Price,Quantity,Amount"});
    // Amount gets no value here, so the 15 and 8 read later can only come from the formula: 5 * 3
    // for North and 2 * 4 for South.
    FHost.Send({"SET RECORDS", "TABLE=Sales",
                "RECORD=[Item].[Region].[North],[Value].[Price].[5],[Value].[Quantity].[3]",
                "RECORD=[Item].[Region].[South],[Value].[Price].[2],[Value].[Quantity].[4]"});
  }

  // Runs after every test. Objects given to deleteLater() would otherwise wait for an event loop,
  // and messages left over would fail the next test's check for an empty prompt.
  void cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FHost.Prompt.Messages.clear();
  }

  // Drawn in the editor: Amount = Price * Quantity, saved, computed by the server.
  void aDrawnFormulaIsComputed() {
    QPointer<TEditorVisualScriptForm> f = Open();
    QVERIFY2(FHost.Prompt.Messages.isEmpty(), qPrintable(FHost.Prompt.Messages.join("|")));
    QVERIFY(f->Loaded());
    QCOMPARE(f->PageControlGroups->count(), 0);
    QVERIFY(f->FindCommand("multiplication"));
    visual::TVisualGroup* g = f->AddGroupPage("Amount");
    visual::TVisualItem* price = g->DropRow("field", "Price", "", 0, QPoint(70, 30));
    visual::TVisualItem* quantity = g->DropRow("field", "Quantity", "", 0, QPoint(220, 30));
    visual::TVisualItem* times = g->AddItem(*f->FindCommand("Multiplication"));
    times->setPos(96, 120);
    // Price and Quantity have to arrive at different points of the box, 1 and 3; each wire is
    // checked by itself.
    QVERIFY(g->ConnectItems(price, 10, times, 1));
    QVERIFY(g->ConnectItems(quantity, 10, times, 3));
    g->Infos() = {"Price times quantity"};
    // Drops the requests of the load, so that the save is the only one left to count.
    FHost.Recorder.Take();
    f->ButtonOK->click();
    QVERIFY2(FHost.Prompt.Messages.isEmpty(), qPrintable(FHost.Prompt.Messages.join("|")));
    const QStringList sent = filters::test::RequestTexts(FHost.Recorder.Take());
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].startsWith("SET TABLE VISUAL / TABLE=[Sales] / GROUP=Amount / GROUPINFOS=Price times quantity"));
    QCOMPARE(Records("Amount"), (QStringList{"15", "8"}));
    delete f;
  }

  // Opened again: the page is back, and OK unchanged sends the lines SHOW gave, canonically;
  // SHOW answers the same after it.
  void anUnchangedFormulaRoundTrips() {
    const QStringList before = Shown();
    // An error would be a single line, so this also makes sure that a formula was really read and
    // that the comparison at the end is not between two equal errors.
    QVERIFY(before.size() > 5);
    QPointer<TEditorVisualScriptForm> f = Open();
    QCOMPARE(f->PageControlGroups->count(), 1);
    QCOMPARE(int(f->ActiveGroup()->Links().size()), 2);
    // Taken before the click, because OK closes the form.
    const QStringList lines = f->VisualScriptLines();
    FHost.Recorder.Take();
    f->ButtonOK->click();
    QVERIFY2(FHost.Prompt.Messages.isEmpty(), qPrintable(FHost.Prompt.Messages.join("|")));
    QCOMPARE(filters::test::RequestTexts(FHost.Recorder.Take()),
             QStringList{(QStringList{"SET TABLE VISUAL", "TABLE=[Sales]"} + lines).join(" / ")});
    // The formula and the computed amounts are both read again, as a save could keep the lines and
    // still disturb the records.
    QCOMPARE(Shown(), before);
    QCOMPARE(Records("Amount"), (QStringList{"15", "8"}));
    // The canonical form: upper-case names, no colour line for the default colour.
    for (const QString& l : lines) QVERIFY2(l.section('=', 0, 0) == l.section('=', 0, 0).toUpper(), qPrintable(l));
    QVERIFY(!lines.join('|').contains("ITEMCOLOR"));
    delete f;
  }
};

QTEST_MAIN(VisualScriptServerTest)
#include "VisualScriptServerTest.moc"
