// The import windows against a real ZelqServer: local files uploaded into the repository and
// imported into a dimension, a tree and a table, and a dimension exported into the repository
// and read back into another one through a wildcard. What the windows show of the files is what
// the repository holds; what Import sends the server keeps, as its SHOW requests tell.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseImportForm.h"

using namespace zelq;
using studio::TDatabaseImportDimensionForm;
using studio::TDatabaseImportForm;
using studio::TDatabaseImportTableForm;
using studio::TDatabaseImportTreeForm;

// Runs each import window end to end on one server that is started once and keeps its data between
// tests. Qt Test calls the slots in the order they are declared, and later ones build on earlier
// ones: the City items made by the first test are used by the tree and table tests, and the export
// test copies whatever City holds by then. A test fills a window, maps its columns, presses Import
// through the helpers and then asks the server directly through Shown, so the result is not taken
// from the window.
class DatabaseImportFormServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Bound to a member of FHost, so FHost must stay declared before it.
  model::TRecordingPrompt& FPrompt = FHost.Prompt;
  QTemporaryDir FLocal;

  // The records of a SHOW request, each its fields joined by "|".
  QStringList Shown(const std::vector<std::string>& iRequest, const std::vector<std::string>& iFields) {
    client::TCommand c(FHost.Connection, true);
    // A failed request comes back as one record holding the error in parentheses, so the caller's
    // comparison fails with the server's reason in its output.
    if (!c.Run(iRequest)) return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList records;
    for (int r = 0; r < c.Table().RecordCount(); ++r) {
      QStringList values;
      // An empty field still gets its separator: Bonn without a caption reads "Bonn|".
      for (const std::string& f : iFields) values << QString::fromStdString(c.Table().Value(r, f).AsString());
      records << values.join('|');
    }
    return records;
  }

  // A local file of these bytes, uploaded by the window's Upload.
  void Upload(TDatabaseImportForm& ioWindow, const QString& iName, const QByteArray& iBytes) {
    // Each test needs its own file name, because the window asks before it replaces a file already
    // in the repository.
    const QString path = FLocal.filePath(iName);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(iBytes);
    f.close();
    // The path is captured by value because the hook stays in the window after this helper has
    // returned.
    ioWindow.AskUploadFile = [path] { return path; };
    ioWindow.EditFileUploadClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(ioWindow.EditFile->text(), "Import\\" + iName);
  }

  void Import(TDatabaseImportForm& ioWindow) {
    FPrompt.Answer = 1;  // the database is not saved
    ioWindow.ButtonImportClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(FPrompt.Questions.last(), QString("Finished. Save database?"));
  }

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.Send({"CREATE DIMENSION", "DIMENSION=City", "CAPTIONTEXT1=Name"});
    FHost.Send({"CREATE DIMENSION", "DIMENSION=Product"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"});
    FHost.Send({"CREATE TREE", "DIMENSION=City", "TREE=Areas"});
    FHost.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=City,Product", "DOUBLE=Amount", "STRING=Note"});
    studio::AdminServices().Admin = [] { return true; };
  }

  void cleanup() {
    // Runs pending deferred deletions now, so that a window queued for deletion is gone before the
    // next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Upload and Import require an empty message list. Questions are not cleared and add up over
    // the whole run.
    FPrompt.Messages.clear();
  }

  void aWindows1252FileBecomesItems() {
    auto* w = new TDatabaseImportDimensionForm;
    w->LoadDimension("City");
    // The dimension's first caption is named "Name": the header Name is mapped to it.
    w->SetOption("FieldSeparator", "Semicolon");
    // The byte F6 is "ö" in Windows-1252 and not valid UTF-8 here; the upload stores the text as
    // UTF-8, which the Coding entry then reports.
    Upload(*w, "cities.csv", "Item;Name;Attribute\r\nK\xF6ln;Cologne;[Size].[Big]\r\nBonn;;\r\n");
    QCOMPARE(w->Headers(), (std::vector<std::string>{"Item", "Name", "Attribute"}));
    QCOMPARE(w->findChild<QComboBox*>("EditCoding")->itemText(0), QString("Automatic (UTF8)"));
    w->MenuAssignClick();
    Import(*w);
    QCOMPARE(Shown({"SHOW ITEMS", "DIMENSION=City"}, {"Item", "Caption1"}),
             (QStringList{"K\u00F6ln|Cologne", "Bonn|"}));
    w->close();
  }

  void aTreeFileBuildsTheTree() {
    auto* w = new TDatabaseImportTreeForm;
    w->LoadTree("City", "Areas");
    Upload(*w, "areas.txt", "Kind\tParent\tItem\r\nSum\t<Top>\tWest\r\nItem\tWest\tBonn\r\nItem\tWest\tAachen\r\n");
    // Parent and Item stand in another order in the file than in the grid, so this mapping has to
    // go by header name, not by position.
    w->MenuAssignClick();
    Import(*w);
    QCOMPARE(Shown({"SHOW TREE ITEMS", "DIMENSION=City", "TREE=Areas"}, {"Level", "Type", "Name"}),
             (QStringList{"1|Sum|West", "2|Item|Bonn", "2|Item|Aachen"}));
    // Created on the way.
    QVERIFY(Shown({"SHOW ITEMS", "DIMENSION=City"}, {"Item"}).contains("Aachen"));
    w->close();
  }

  void aTableFileWithAFixedItem() {
    auto* w = new TDatabaseImportTableForm;
    w->LoadTable("Sales");
    // Two dimensions come first, then Amount and Note, so row 1 is Product and row 2 is Amount.
    QCOMPARE(w->Rows().size(), std::size_t(4));
    w->SetOption("FieldSeparator", "Semicolon");
    w->SetOption("DecimalSeparator", "Comma");
    Upload(*w, "sales.csv", "City;Amount;Note\r\nBonn;12,5;first\r\nK\xC3\xB6ln;3;\r\n");
    w->MenuAssignClick();
    QCOMPARE(w->Rows()[2].Column, std::string("Column2"));
    // The file has no Product column, so each record gets the same item, Pear. This follows
    // Assign, which has no header to match for that row.
    w->SetColumn(1, "<Fixed>");
    w->SetFixed(1, "[Pear]");
    Import(*w);
    QStringList records = Shown({"SHOW RECORDS", "TABLE=Sales"}, {"City", "Product", "Amount", "Note"});
    // Sorted so that the check does not depend on the order in which the server lists records.
    records.sort();
    QCOMPARE(records, (QStringList{"Bonn|Pear|12.5|first", "K\u00F6ln|Pear|3|"}));
    w->close();
  }

  void anExportIsReadBackThroughAWildcard() {
    FHost.Send({"CREATE DIMENSION", "DIMENSION=Copy"});
    FHost.Send({"CREATE DIRECTORY", "DIRECTORY=Export"});
    FHost.Send({"EXPORT DIMENSION", "DIMENSION=City", "FILE=Export/city.txt"});
    auto* w = new TDatabaseImportDimensionForm;
    w->LoadDimension("Copy");
    w->SetOption("File", "Export/*.txt");
    // The folder was created just above and holds one file, so the wildcard can only resolve to
    // it. The slash typed in the option comes back as a backslash.
    QCOMPARE(w->HeaderFile(), QString("Export\\city.txt"));
    QCOMPARE(w->Headers().front(), std::string("[Item]"));
    w->MenuAssignClick();
    QCOMPARE(w->Rows()[0].Column, std::string("Column1"));
    QCOMPARE(w->Rows()[1].Column, std::string("Column2"));
    Import(*w);
    QCOMPARE(Shown({"SHOW ITEMS", "DIMENSION=Copy"}, {"Item", "Caption1"}),
             Shown({"SHOW ITEMS", "DIMENSION=City"}, {"Item", "Caption1"}));
    w->close();
  }

  void aRefusedImportShowsTheServersAnswer() {
    auto* w = new TDatabaseImportTreeForm;
    w->LoadTree("City", "Areas");
    w->SetOption("File", "Import\\missing.txt");
    // A missing file gives no headers to assign from, so rows 0 to 2 are set by hand to Column1 to
    // Column3.
    for (int r = 0; r < 3; ++r) w->SetColumn(r, "Column" + QString::number(r + 1));
    // Earlier imports have left their questions in the list, so only an unchanged count shows that
    // nothing was asked this time.
    const int asked = FPrompt.Questions.size();
    w->ButtonImportClick();
    // Exactly one message also shows that choosing the missing file was silent and only Import
    // reported it.
    QCOMPARE(FPrompt.Messages.size(), 1);
    QVERIFY2(FPrompt.Messages[0].contains("not found", Qt::CaseInsensitive), qPrintable(FPrompt.Messages[0]));
    QCOMPARE(FPrompt.Questions.size(), asked);
    QCOMPARE(w->EditFile->text(), QString("Import\\missing.txt"));
    w->close();
  }
};

QTEST_MAIN(DatabaseImportFormServerTest)
#include "DatabaseImportFormServerTest.moc"
