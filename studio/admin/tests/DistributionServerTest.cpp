// The distribution windows against a real ZelqServer: a distribution made in its window, its
// items chosen, weighed, moved and saved by the items editor, renamed in the list, exported
// into the file repository through the save dialog and deleted; each step checked with the
// server's SHOW requests.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseDistributionItemsForm.h"
#include "zelq/studio/DatabaseDistributionsForm.h"
#include "zelq/studio/DatabaseImportDistributionForm.h"
#include "zelq/studio/DatabaseNamedForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;

// The slots run in the order of their declaration and depend on it: the first makes Mix with three
// items, the second expects to find it as the only distribution, renames it to Blend and deletes
// it. The third makes a distribution of its own and needs only the dimension.
class DistributionServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Refers into FHost, which therefore has to be declared above it.
  model::TRecordingPrompt& FPrompt = FHost.Prompt;

  // The server's answer as "field=value" texts a record, fields joined by "|".
  QStringList Shown(const std::vector<std::string>& iRequest, const std::vector<std::string>& iFields) {
    client::TCommand c(FHost.Connection, true);
    // A refused request gives one entry with the error in parentheses. A request that finds
    // nothing gives an empty list, so the two stay distinct when a slot checks that a distribution
    // is gone.
    if (!c.Run(iRequest)) return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList records;
    for (int r = 0; r < c.Table().RecordCount(); ++r) {
      QStringList fields;
      for (const std::string& f : iFields) fields << QString::fromStdString(c.Table().Value(r, f).AsString());
      records << fields.join('|');
    }
    return records;
  }

  // Rows are chosen by name because the grid may sort them. A shown row is first mapped to its
  // record by RecordOf, and only then is the name in column 0 read. The Select flag adds to the
  // selection, so the old one is cleared beforehand.
  void SelectItems(studio::TDatabaseDistributionItemsForm& iForm, const QStringList& iNames) {
    auto* rows = iForm.Items().View()->Records();
    rows->selectionModel()->clearSelection();
    for (int r = 0; r < rows->ShownRowCount(); ++r) {
      const QModelIndex i = rows->ShownIndex(r);
      if (iNames.contains(iForm.Items().Text(iForm.Items().View()->Model()->RecordOf(i), 0)))
        rows->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.Send({"CREATE DIMENSION", "DIMENSION=Region"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=[North].[Norden],[South].[Sueden],[East].[Osten]"});
    // Import and export are refused to anyone but an administrator, and the slots below use both.
    studio::AdminServices().Admin = [] { return true; };
    studio::InstallDistributionWindows();
  }
  void cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
  }

  void aDistributionIsMadeAndItsItemsSaved() {
    auto* made = new studio::TDatabaseNamedForm(studio::nkDistribution);
    made->LoadNew({"Region"});
    made->EditName->setText("Mix");
    made->EditCaptions[0]->setText("Mischung");
    made->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(studio::DialogResultText(), QString("Mix"));
    QCOMPARE(Shown({"SHOW DISTRIBUTION", "DIMENSION=Region", "DISTRIBUTION=Mix"}, {"Distribution", "Caption1"}),
             QStringList{"Mix|Mischung"});

    auto* w = new studio::TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    QVERIFY(w->ButtonOK->isEnabled());
    QCOMPARE(w->RowCount(), 0);
    SelectItems(*w, {"North", "South", "East"});
    w->AddSelectedItems();
    // Three rows in the items' order, East weighed 0.5 and moved to the end, the rest halved.
    QCOMPARE(w->RowCount(), 3);
    // The order in which the names were passed does not count: the rows follow the items grid,
    // where East comes first.
    QCOMPARE(w->RowItem(0), QString("East"));
    // Column 11 is the factor, after the name and ten captions. New rows weigh 1, so the sum is
    // now 0.5 + 1 + 1 = 2.5.
    w->GridDistributionView->CommitCell(0, 11, "0.5");
    w->GridDistributionView->SetFocusedRecord(0);
    // A move goes one row at a time: East needs two of them to get from row 0 to row 2.
    w->MenuDistributionDownClick();
    w->MenuDistributionDownClick();
    // Takes the place of the number window, which would otherwise wait for input. Asking for 1.25
    // where the sum is 2.5 multiplies the factors by 0.5, so East gets 0.25 and the others get
    // 0.5.
    w->AskNumber = [](const QString&, double& ioNumber) {
      ioNumber = 1.25;
      return true;
    };
    w->MenuDistributionSumClick();
    w->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(Shown({"SHOW DISTRIBUTION ITEMS", "DIMENSION=Region", "DISTRIBUTION=Mix"}, {"Name", "Caption1", "Factor"}),
             (QStringList{"North|Norden|0.5", "South|Sueden|0.5", "East|Osten|0.25"}));

    // Read back by a new editor as the server holds them.
    w = new studio::TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    QCOMPARE(w->RowCount(), 3);
    // The footer shows the sum of the factors with four decimals: 0.5 + 0.5 + 0.25.
    QCOMPARE(w->FooterText(), QString("1.2500"));
    delete w;
  }

  void theListRenamesExportsAndDeletes() {
    QPointer<studio::TAdminListWindow> list = new studio::TAdminListWindow(studio::DistributionsWindowRow());
    list->LoadOwners({"Region"});
    QCOMPARE(list->Grid().RecordCount(), 1);
    // Column 11 of the list is the number of items, the three saved by the slot before.
    QCOMPARE(list->Grid().View()->Model()->index(0, 11).data().toString(), QString("3"));
    // The outer blanks are cut before the name is sent, and the grid shows the name without them
    // too.
    list->Grid().View()->CommitCell(0, 0, " Blend ");
    QCOMPARE(list->Grid().Text(0, 0), QString("Blend"));
    QCOMPARE(Shown({"SHOW DISTRIBUTIONS", "DIMENSION=Region"}, {"Distribution"}), QStringList{"Blend"});
    // The save dialog over the repository proposes the name; the server writes the file there.
    QTimer poll;
    QString proposed;
    // OpenWindow blocks while the save dialog is open, so the timer confirms it from inside. The
    // proposed name is only kept here and compared after the call.
    connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<files::TSaveFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      proposed = dialog->EditName->text();
      dialog->DoOK();
    });
    poll.start(10);
    QVERIFY(studio::OpenWindow("DatabaseExportForm.ExportDistribution", {"Region", "Blend"}, list));
    QCOMPARE(proposed, QString("Blend.txt"));
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    const QStringList text = Shown({"GET FILE", "FILE=Blend.txt"}, {"Text"});
    // Four records are the header line and one line for each of the three items, so index 1 is the
    // first item, North.
    QVERIFY2(text.size() == 4 && text[1].contains("North"), qPrintable(text.join("\n")));
    FPrompt.Answer = 0;
    list->MenuDeleteClick();
    // The whole list of questions is compared, and cleanup() clears only the messages. A question
    // asked in an earlier step would show up here as well.
    QCOMPARE(FPrompt.Questions, QStringList{"Delete distribution?"});
    QCOMPARE(Shown({"SHOW DISTRIBUTIONS", "DIMENSION=Region"}, {"Distribution"}), QStringList{});
    QCOMPARE(list->Grid().RecordCount(), 0);
    delete list;
  }

  void anUploadedFileIsImported() {
    FHost.Send({"CREATE DISTRIBUTION", "DIMENSION=Region", "DISTRIBUTION=Imported"});
    // The file goes up line by line, one TEXT for each. West is not yet an item of Region.
    FHost.Send({"SET FILE", "FILE=Import/shares.csv", "TEXT=Item;Factor", "TEXT=South;0.75", "TEXT=West;0.25"});
    auto* w = new studio::TDatabaseImportDistributionForm;
    w->LoadDistribution("Region", "Imported");
    w->SetOption("FieldSeparator", "Semicolon");
    // The path is written with a backslash, though the file was stored with a slash. Both must
    // lead to the same file of the repository.
    w->SetOption("File", "Import\\shares.csv");
    // With the semicolon as separator the first line splits into two headers. Otherwise it would
    // be a single one.
    QCOMPARE(w->Headers(), (std::vector<std::string>{"Item", "Factor"}));
    w->SetColumn(0, "Column1");
    // Row 12 is the last row of the field list, the factor. Rows 1 to 11 are the captions and the
    // attribute, which this file does not have.
    w->SetColumn(12, "Column2");
    // Set ahead of the click, because the question about saving comes up while the import call is
    // still running.
    FPrompt.Answer = 1;
    w->ButtonImportClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(FPrompt.Questions.last(), QString("Finished. Save database?"));
    // West was made, as Create Items is on.
    QCOMPARE(Shown({"SHOW DISTRIBUTION ITEMS", "DIMENSION=Region", "DISTRIBUTION=Imported"}, {"Name", "Factor"}),
             (QStringList{"South|0.75", "West|0.25"}));
    delete w;
  }
};

QTEST_MAIN(DistributionServerTest)
#include "DistributionServerTest.moc"
