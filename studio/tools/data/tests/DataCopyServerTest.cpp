// The data copy window against a real ZelqServer: the destination's rows mapped by default,
// their defaults as choices change, records copied with a fixed item, a factor and a percent
// (read back with SHOW RECORDS), the command shown, the refusals, and the remembered tables.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "ToolHostFixture.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DataCopyForm.h"
#include "zelq/studio/DataPercentForm.h"
#include "zelq/studio/DataSumsForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using studio::TDataCopyForm;
using studio::test::Shoot;

// The slots share one server, one prompt and one settings store. Qt Test runs initTestCase first,
// then the slots in the order they are declared, with cleanup after each. Cleanup empties Plans
// but leaves FSettings alone, so a slot that needs a window without remembered tables has to reset
// the store itself.
class DataCopyServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Bound to a member of FHost, so FHost has to stay declared above it: members are initialized in
  // declaration order.
  model::TRecordingPrompt& FPrompt = FHost.Prompt;
  client::TIniStore FSettings;

  studio::TToolHost Host() { return studio::test::ServerToolHost(FHost, FSettings); }

  // Each destination row as field|kind|source|modify|value.
  static QStringList Rows(const TDataCopyForm& iWindow) {
    // A missing combo box gives an empty text, so each row keeps its five parts: an adopted
    // dimension reads "Region|Dimension|Adopt||".
    QStringList rows;
    const QTableWidget& g = *iWindow.GridDestinationView;
    for (int r = 0; r < g.rowCount(); ++r) {
      const auto* source = qobject_cast<QComboBox*>(g.cellWidget(r, TDataCopyForm::gcSource));
      const auto* modify = qobject_cast<QComboBox*>(g.cellWidget(r, TDataCopyForm::gcModify));
      rows << QStringList{g.item(r, TDataCopyForm::gcField)->text(), g.item(r, TDataCopyForm::gcKind)->text(),
                          source ? source->currentText() : QString(), modify ? modify->currentText() : QString(),
                          iWindow.Value(r)}
                  .join("|");
    }
    return rows;
  }

  // Gives -1 for a field that has no row. The callers pass the result straight on, so they ask
  // only for fields of the chosen destination. The number holds until another destination is
  // chosen.
  static int Row(const TDataCopyForm& iWindow, const QString& iField) {
    for (int r = 0; r < iWindow.GridDestinationView->rowCount(); ++r)
      if (iWindow.GridDestinationView->item(r, TDataCopyForm::gcField)->text() == iField) return r;
    return -1;
  }

  // The records of Plans as the server holds them, sorted.
  QStringList Plans() {
    // A failed command comes back as a single entry holding the server's error in parentheses, so
    // the caller's comparison fails and prints the reason.
    client::TCommand c(FHost.Connection, true);
    if (!c.Run({"SHOW RECORDS", "TABLE=[Plans]", "DIMENSION=[Region].[Region].[Caption1]",
                "DIMENSION=[Product].[Product].[Caption1]", "FIELD=[Amount]", "FIELD=[Units]", "FIELD=[Channel]"}))
      return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList rows;
    for (int r = 0; r < c.Table().RecordCount(); ++r) {
      QStringList cells;
      // Members arrive as name=caption and only the part before the first "=" is kept:
      // "North=Norden" becomes "North", while "20" has no "=" and stays whole.
      for (const char* f : {"Region", "Product", "Amount", "Units", "Channel"})
        cells << QString::fromStdString(c.Table().Value(r, f).AsString()).section('=', 0, 0);
      rows << cells.join("|");
    }
    // Sorting makes the comparison independent of the order in which the server returns the
    // records.
    rows.sort();
    return rows;
  }

  // Chooses both tables by triggering their menu entries, source first. A name without an entry
  // triggers nothing and leaves that side as it was. The caller closes the window.
  TDataCopyForm* Open(const char* iSource, const char* iDestination) {
    auto* w = new TDataCopyForm(Host());
    for (QAction* a : w->MenuTablesItems->actions())
      if (a->text() == iSource) a->trigger();
    for (QAction* a : w->MenuDestinationTablesItems->actions())
      if (a->text() == iDestination) a->trigger();
    return w;
  }

private slots:
  // When the server does not start, QVERIFY2 leaves this function and Qt Test runs none of the
  // slots. Units has no namesake in Sales, which gives the default mapping a row without a source.
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
    FHost.Send({"CREATE TABLE", "TABLE=Plans", "DIMENSION=Region,Product", "DOUBLE=Amount,Units", "STRING=Channel"});
  }

  // Deferred deletes are delivered here because no event loop runs between the slots. They go
  // first, so that whatever the dying windows report or send is dropped with the rest. Only the
  // records of Plans are deleted; a slot that deletes the table has to create it again.
  void cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
    FPrompt.Questions.clear();
    FHost.Recorder.Take();
    FHost.Send({"DELETE RECORDS", "TABLE=[Plans]"});
  }

  void rowsStartFromTheirNamesakesAndFollowTheirChoices() {
    auto* w = Open("Sales", "Plans");
    QCOMPARE(w->LabelSource->text(), QString("Source: Sales"));
    QCOMPARE(w->LabelDestination->text(), QString("Destination: Plans"));
    QCOMPARE(Rows(*w),
             QStringList({"Region|Dimension|Adopt||", "Product|Dimension|Adopt||", "Amount|Number|Amount|Sum|",
                          "Units|Number|<None>||", "Channel|Text|Channel|Sum|"}));
    // Texts offer no factor, percent, target or count.
    const auto* text = qobject_cast<QComboBox*>(w->GridDestinationView->cellWidget(4, TDataCopyForm::gcModify));
    QStringList choices;
    for (int i = 0; i < text->count(); ++i) choices << text->itemText(i);
    QCOMPARE(choices, QStringList({"Sum", "Min", "Max"}));

    // Between two tables a factor starts at 1 and a percent at 100; a target at 0.
    const int amount = Row(*w, "Amount");
    // Max takes no value, so its start is empty.
    const struct {
      client::TCopyModify Modify;
      QString Start;
    } starts[] = {{client::cmFactor, "1"}, {client::cmPercent, "100"}, {client::cmTarget, "0"}, {client::cmMax, ""}};
    for (const auto& s : starts) {
      // The same row goes through all four, so each start has to replace the one before: 100
      // follows 1, and Max clears the 0.
      w->SetModify(amount, s.Modify);
      QCOMPARE(w->Value(amount), s.Start);
    }
    // A fixed dimension gets a button; back to Adopt clears it.
    w->SetSource(1, "Fixed");
    QVERIFY(w->findChild<QToolButton*>("GridDestinationViewButton1"));
    w->SetSource(1, "Adopt");
    QCOMPARE(Rows(*w)[1], QString("Product|Dimension|Adopt||"));
    // A number row set to none has nothing to modify.
    w->SetSource(amount, "");
    // The empty source shows as <None>, and the Max chosen last in the loop is gone with it.
    QCOMPARE(Rows(*w)[amount], QString("Amount|Number|<None>||"));

    // Onto itself a factor and a percent start at 0.
    for (QAction* a : w->MenuDestinationTablesItems->actions())
      if (a->text() == "Sales") a->trigger();
    // The rows now belong to Sales, so Amount is looked up again instead of using the row number
    // found for Plans.
    w->SetModify(Row(*w, "Amount"), client::cmFactor);
    QCOMPARE(w->Value(Row(*w, "Amount")), QString("0"));
    w->SetModify(Row(*w, "Amount"), client::cmPercent);
    QCOMPARE(w->Value(Row(*w, "Amount")), QString("0"));
    w->close();
  }

  void recordsAreCopiedUnderTheFilters() {
    auto* w = Open("Sales", "Plans");
    // The fixed product picked with the item picker.
    const int product = Row(*w, "Product");
    w->SetSource(product, "Fixed");
    // Stands in for running the dialog modally: it selects the row whose first column reads
    // "Pear", presses OK and returns the result. Any dialog other than the item picker is
    // rejected.
    w->ShowDialog = [](QDialog& iDialog) {
      auto* picker = qobject_cast<studio::TWinItemFilterForm*>(&iDialog);
      if (!picker) return int(QDialog::Rejected);
      for (int r = 0; r < picker->Grid->model()->rowCount(); ++r)
        if (picker->Grid->model()->index(r, 0).data().toString() == "Pear")
          picker->Grid->setCurrentIndex(picker->Grid->model()->index(r, 0));
      picker->ButtonOKClick();
      return int(QDialog::Accepted);
    };
    w->ValueButtonClick(product);
    QCOMPARE(w->Value(product), QString("Pear"));
    w->ShowDialog = {};
    // Source, modify and value are set in this order because choosing a modify puts its start
    // value in the row: a 50 entered before the percent would be replaced by 100.
    w->SetSource(Row(*w, "Units"), "Amount");
    w->SetModify(Row(*w, "Units"), client::cmPercent);
    w->SetValue(Row(*w, "Units"), "50");
    w->SetModify(Row(*w, "Amount"), client::cmFactor);
    w->SetValue(Row(*w, "Amount"), "2");
    QVERIFY(w->SourceFilters()[0]->SetItems(QStringList{"North=Norden", "South=Sueden"}));
    // The percent is sent as a factor, 50 / 100 = 0.5, while the factor 2 goes out as entered. The
    // adopted Region needs no DIMENSION line, and the filters carry the item names without their
    // captions.
    QCOMPARE(w->BuildRequest(), (client::TLines{"COPY RECORDS", "SOURCE=[Sales]", "DESTINATION=[Plans]", "ADD=False",
                                                "DATEOFFSET=0", "FILTER=[Region].[North]", "FILTER=[Region].[South]",
                                                "DIMENSION=[Product].[Fixed].[Pear]", "FACTOR=[Amount].[Amount].[2]",
                                                "FACTOR=[Units].[Amount].[0.5]", "SUM=[Channel].[Channel]"}));
    Shoot(*w, "DataCopyForm");
    w->ButtonRunClick();
    QCOMPARE(FPrompt.Messages, QStringList({"Records: 2"}));
    // North has an Amount of 10 in Sales and South 30. Amount is doubled to 20 and 60, and Units
    // takes half of the same Amount, 5 and 15.
    QCOMPARE(Plans(), QStringList({"North|Pear|20|5|Web", "South|Pear|60|15|Web"}));
    // Added a second time, the numbers double and the texts are joined.
    w->CheckAdd->setChecked(true);
    w->ButtonRunClick();
    // The second run adds the same figures to the stored ones: 20 + 20 = 40 and 5 + 5 = 10 for
    // North.
    QCOMPARE(Plans(), QStringList({"North|Pear|40|10|WebWeb", "South|Pear|120|30|WebWeb"}));
    w->close();
  }

  void theCommandIsShownAndTheRefusalsSendNothing() {
    // Earlier slots left Sales and Plans in the store. Without this reset the window would open
    // with both tables chosen and the first two refusals would not come.
    FSettings = {};
    auto* w = new TDataCopyForm(Host());
    FHost.Recorder.Take();
    QVERIFY(w->BuildRequest().empty());
    for (QAction* a : w->MenuTablesItems->actions())
      if (a->text() == "Sales") a->trigger();
    QVERIFY(w->BuildRequest().empty());
    w->MenuPercentClick();
    // One message from each of the three calls, in call order: once the source is chosen, the
    // missing destination is the next thing refused.
    QCOMPARE(FPrompt.Messages,
             QStringList({"No source table selected.", "No destination table selected.", "No percent values."}));
    for (QAction* a : w->MenuDestinationTablesItems->actions())
      if (a->text() == "Plans") a->trigger();
    // Drops what was sent while the tables were chosen, so the check below sees only requests made
    // by showing the command.
    FHost.Recorder.Take();
    QString shown;
    w->ShowDialog = [&](QDialog& iDialog) {
      if (auto* memo = iDialog.findChild<QPlainTextEdit*>("MemoText")) shown = memo->toPlainText();
      return int(QDialog::Accepted);
    };
    w->MenuShowCommandClick();
    // Units has no source and both dimensions are adopted without filters, so only Amount and
    // Channel add lines.
    QCOMPARE(shown, QString("COPY RECORDS\nSOURCE=[Sales]\nDESTINATION=[Plans]\nADD=False\nDATEOFFSET=0\n"
                            "SUM=[Amount].[Amount]\nSUM=[Channel].[Channel]"));
    QVERIFY(filters::test::RequestTexts(FHost.Recorder.Take()).filter("COPY RECORDS").isEmpty());
    // The percent rows go to the percent dialog, its sliders from 0 to 200 between two tables.
    w->SetModify(Row(*w, "Amount"), client::cmPercent);
    int maximum = 0;
    w->ShowDialog = [&](QDialog& iDialog) {
      auto* percent = qobject_cast<studio::TDataPercentForm*>(&iDialog);
      // Amount is the only percent row, so the dialog must hold exactly one record.
      if (!percent || percent->Records().size() != 1) return int(QDialog::Rejected);
      maximum = percent->Records()[0].TrackBar->maximum();
      percent->Records()[0].TrackBar->setValue(150);
      percent->ButtonOKClick();
      return int(QDialog::Accepted);
    };
    w->MenuPercentClick();
    QCOMPARE(maximum, 200);
    QCOMPARE(w->Value(Row(*w, "Amount")), QString("150"));
    // A refused copy shows the server's output and keeps the rows.
    FHost.Send({"DELETE TABLE", "TABLE=[Plans]"});
    FPrompt.Messages.clear();
    w->ButtonRunClick();
    // Plans is created again before the checks, because a failing check leaves the slot at once
    // and the next slot needs the table.
    FHost.Send({"CREATE TABLE", "TABLE=Plans", "DIMENSION=Region,Product", "DOUBLE=Amount,Units", "STRING=Channel"});
    QVERIFY2(FPrompt.Messages.join("\n").contains("Table not found."), qPrintable(FPrompt.Messages.join("\n")));
    QVERIFY(FPrompt.Messages.filter("Records:").isEmpty());
    QCOMPARE(Rows(*w).size(), 5);
    w->close();
  }

  void theTablesAreRememberedAndAGoneOneLeavesItsSideEmpty() {
    auto* w = Open("Sales", "Plans");
    w->close();
    // The first window is destroyed before the next one is made, so the tables can only come from
    // FSettings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* again = new TDataCopyForm(Host());
    QCOMPARE(again->SourceTable(), QString("Sales"));
    QCOMPARE(again->DestinationTable(), QString("Plans"));
    QCOMPARE(again->GridDestinationView->rowCount(), 5);
    again->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Written once the earlier windows are gone, so none of them can store Plans over it.
    FSettings.WriteString("Form\\DataCopyForm\\Destination", "Table", "Gone");
    auto* gone = new TDataCopyForm(Host());
    QCOMPARE(gone->SourceTable(), QString("Sales"));
    QCOMPARE(gone->DestinationTable(), QString());
    QCOMPARE(gone->GridDestinationView->rowCount(), 0);
    gone->close();
  }

  void theStudioOpensItThroughTheOpenerTable() {
    studio::InstallDataCopyWindow([this] { return Host(); });
    QVERIFY(studio::HasOpener("DataCopyForm"));
    // The installed function holds this test object, so it is taken out of the opener table before
    // the object goes away.
    studio::SetOpener("DataCopyForm", {});
  }
};

// Supplies main with the application object the widgets need. The moc include below it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(DataCopyServerTest)
#include "DataCopyServerTest.moc"
