// The tree, dimension and table import windows against the filters' scripted server: what the
// entry methods ask and show, the column list labelled from the repository file's first line
// (a wildcard through its folder's listing), the two automatic mappings, the fixed texts of a
// table, the upload of a local file, the definition files, and the one request of Import and
// Show Command, line by line.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseImportForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseImportDimensionForm;
using studio::TDatabaseImportForm;
using studio::TDatabaseImportTableForm;
using studio::TDatabaseImportTreeForm;
using studio::test::Shot;

namespace {

// SHOW DIMENSION with its caption names (the second one named "Land").
TScriptedTable Dimension() {
  TScriptedTable t{{"Dimension:String"}, {{"Region"}}};
  for (int i = 1; i <= 10; ++i) {
    t.Fields.push_back("CaptionText" + std::to_string(i) + ":String");
    t.Records[0].push_back(i == 2 ? "Land" : "");
  }
  return t;
}

// GET FILE with BASE64: the bytes in lines of 76.
TScriptedTable FileBytes(const QByteArray& iBytes) {
  TScriptedTable t{{"Text:String"}, {}};
  const QByteArray text = iBytes.toBase64();
  for (int i = 0; i < text.size(); i += 76) t.Records.push_back({text.mid(i, 76).toStdString()});
  return t;
}

TScriptedTable Files(const std::vector<std::pair<std::string, std::string>>& iEntries) {
  TScriptedTable t{{"Level:Integer", "Kind:String", "Name:String", "File:String", "Size:Int64", "Permissions:Integer"},
                   {}};
  for (const auto& [kind, name] : iEntries) t.Records.push_back({"1", kind, name, name, "10", "0"});
  return t;
}

QComboBox* Choice(TDatabaseImportForm& iForm, int iRow) {
  return iForm.findChild<QComboBox*>("GridFieldsViewColumn" + QString::number(iRow));
}

QString Chosen(TDatabaseImportForm& iForm, int iRow) { return Choice(iForm, iRow)->currentData().toString(); }

QByteArray ReadAll(const QString& iFile) {
  QFile f(iFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The modal window that opens next: iStep runs in it once it is shown.
void WhenModal(std::function<void(QWidget&)> iStep) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, iStep = std::move(iStep)] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    poll->stop();
    poll->deleteLater();
    iStep(*w);
  });
  poll->start();
}

QString Golden(const QString& iName) { return QString(ZELQ_SOURCE_DIR) + "/client/tests/data/imports/" + iName; }

}  // namespace

class DatabaseImportFormTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    studio::InstallImportWindows();
  }
  void cleanup() {
    studio::AdminServices().Admin = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void theTreeWindowLabelsMapsAndImports() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension());
    QPointer<TDatabaseImportTreeForm> w = new TDatabaseImportTreeForm;
    QVERIFY(server.Take().empty());  // creating it sends nothing
    w->LoadTree("Region", "Areas");
    QCOMPARE(w->windowTitle(), QString("Import Tree: Region/Areas"));
    // No file yet: the rows are filled, nothing is read.
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW DIMENSION|DIMENSION=[Region]"});
    QCOMPARE(w->GridFieldsView->rowCount(), 16);
    QCOMPARE(w->GridFieldsView->item(0, 1)->text(), QString("Kind (Sum/Item)"));
    QCOMPARE(w->GridFieldsView->item(4, 1)->text(), QString("Land"));
    QCOMPARE(w->GridFieldsView->item(3, 1)->text(), QString("Caption 1"));
    QVERIFY(w->GridFieldsView->isColumnHidden(0));
    for (const char* name : {"EditFile",
                             "EditCoding",
                             "EditQuoted",
                             "EditAdjust",
                             "EditCreateItems",
                             "EditEditItems",
                             "EditFieldSeparator",
                             "EditDecimalSeparator",
                             "EditThousandSeparator",
                             "EditHeaders",
                             "EditTop",
                             "MenuOpen",
                             "MenuSave",
                             "MenuAssign",
                             "MenuAscending",
                             "MenuRefresh",
                             "MenuShowCommand",
                             "ButtonImport",
                             "ButtonClose",
                             "GridFieldsViewColumn15"})
      QVERIFY2(w->findChild<QObject*>(name), name);
    QVERIFY(!w->findChild<QObject*>("EditClear") && !w->findChild<QObject*>("EditEmptyItem"));
    QCOMPARE(w->findChild<QLineEdit*>("EditTop")->text(), QString("<Top>"));
    QCOMPARE(Choice(*w, 0)->count(), 251);
    QAbstractItemModelTester tester(w->GridFieldsView->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The file's first line labels the columns; its mark shows on the Coding.
    server.Answer("GET FILE", FileBytes("\xEF\xBB\xBF"
                                        "KIND;item; ;land;Parent\r\nS;World;;;<Top>\r\n"));
    w->SetOption("FieldSeparator", "Semicolon");
    QVERIFY(server.Take().empty());  // no file: nothing to read
    w->SetOption("File", "Import\\areas.txt");
    QCOMPARE(server.TakeJoined(), QStringList{"GET FILE|FILE=[Import\\areas.txt]|BASE64=True"});
    auto* coding = w->findChild<QComboBox*>("EditCoding");
    QCOMPARE(coding->itemText(0), QString("Automatic (UTF8)"));
    QCOMPARE(w->ColumnText(0, 1), QString("Column 1 (KIND)"));
    QCOMPARE(w->ColumnText(0, 3), QString("Column 3"));
    QCOMPARE(Choice(*w, 5)->itemText(5), QString("Column 5 (Parent)"));

    // Assign by keys and shown texts ("land" is the second caption's name), rows without a
    // match keep their choice.
    w->SetColumn(15, "Column9");
    w->MenuAssignClick();
    QCOMPARE(Chosen(*w, 0), QString("Column1"));
    QCOMPARE(Chosen(*w, 1), QString("Column2"));
    QCOMPARE(Chosen(*w, 2), QString("Column5"));
    QCOMPARE(Chosen(*w, 4), QString("Column4"));
    QCOMPARE(Chosen(*w, 3), QString("<None>"));
    QCOMPARE(Chosen(*w, 15), QString("Column9"));

    // Another separator relabels the list from the line already read; the choices stay.
    w->SetOption("FieldSeparator", "Comma");
    QVERIFY(server.Take().empty());
    QCOMPARE(w->ColumnText(0, 1), QString("Column 1 (KIND;item; ;land;Parent)"));
    QCOMPARE(Chosen(*w, 2), QString("Column5"));
    w->SetOption("FieldSeparator", "Semicolon");
    // Ascending: the empty third name gives "<None>".
    w->MenuAscendingClick();
    QCOMPARE(Chosen(*w, 1), QString("Column2"));
    QCOMPARE(Chosen(*w, 2), QString("<None>"));
    QCOMPARE(Chosen(*w, 5), QString("<None>"));
    QCOMPARE(Chosen(*w, 4), QString("Column5"));
    QCOMPARE(Chosen(*w, 15), QString("<None>"));  // beyond the header line
    w->SetColumn(15, "Column9");
    w->findChild<QLineEdit*>("EditTop")->clear();
    w->findChild<QCheckBox*>("EditEditItems")->setChecked(true);
    Shot(*w, "DatabaseImportTreeForm");

    // Show Command shows what Import sends, and sends nothing.
    const QStringList expected{"IMPORT TREE",
                               "ADJUST=True",
                               "CODING=[AUTOMATIC]",
                               "CREATEITEMS=True",
                               "DECIMALSEPARATOR=[Point]",
                               "DIMENSION=[Region]",
                               "EDITITEMS=True",
                               "FIELDSEPARATOR=[Semicolon]",
                               "FILE=[Import\\areas.txt]",
                               "HEADERS=1",
                               "QUOTED=False",
                               "THOUSANDSEPARATOR=[None]",
                               "TOP=",
                               "TREE=[Areas]",
                               "KIND=[Column1]",
                               "ITEM=[Column2]",
                               "CAPTION1=[Column4]",
                               "CAPTION2=[Column5]",
                               "INVISIBLE=[Column9]"};
    server.Take();
    w->MenuShowCommandClick();
    QVERIFY(server.Take().empty());
    QCOMPARE(server.Prompt.Messages.last(), expected.join('\n'));

    // Import, then Yes to saving the database; the window stays open.
    server.Prompt.Answer = 0;
    w->ButtonImportClick();
    QCOMPARE(server.TakeJoined(), (QStringList{expected.join('|'), "SAVE DATABASE"}));
    QCOMPARE(server.Prompt.Questions, QStringList{"Finished. Save database?"});
    QVERIFY(w->isVisible());
    // Refused: the server's answer is shown, nothing is asked.
    server.Fail("IMPORT TREE", "Error: Invalid tree kind.");
    w->ButtonImportClick();
    QCOMPARE(server.TakeFirstLines(), QStringList{"IMPORT TREE"});
    QCOMPARE(server.Prompt.Questions.size(), 1);
    QVERIFY(server.Prompt.Messages.last().contains("Invalid tree kind."));
    // Refresh reads the file again.
    w->MenuRefreshClick();
    QCOMPARE(server.TakeFirstLines(), QStringList{"GET FILE"});
    w->close();
  }

  void theDimensionWindowFollowsAWildcard() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension());
    QPointer<TDatabaseImportDimensionForm> w = new TDatabaseImportDimensionForm;
    w->LoadDimension("Region");
    QCOMPARE(w->windowTitle(), QString("Import Dimension: Region"));
    QCOMPARE(w->GridFieldsView->rowCount(), 12);
    QCOMPARE(w->findChild<QLineEdit*>("EditEmptyItem")->text(), QString("Empty"));
    QVERIFY(!w->findChild<QCheckBox*>("EditClear")->isChecked());
    server.Take();
    // The first file of the folder that matches, in the listing's order.
    server.Answer("SHOW FILES",
                  Files({{"Directory", "old.txt"}, {"File", "a.csv"}, {"File", "B.TXT"}, {"File", "c.txt"}}));
    server.Answer("GET FILE", FileBytes("Item\tCaption\r\n"));
    w->SetOption("File", "Import/*.txt");
    QCOMPARE(server.TakeJoined(), (QStringList{"SHOW FILES|DIRECTORY=Import|SUBDIRECTORIES=False",
                                               "GET FILE|FILE=[Import\\B.TXT]|BASE64=True"}));
    QCOMPARE(w->HeaderFile(), QString("Import\\B.TXT"));
    QCOMPARE(w->findChild<QComboBox*>("EditCoding")->itemText(0), QString("Automatic (ANSI)"));
    QCOMPARE(w->ColumnText(0, 2), QString("Column 2 (Caption)"));
    // No match: no names, "Automatic" alone; the request still sends the text.
    server.Answer("SHOW FILES", Files({{"File", "a.csv"}}));
    w->SetOption("File", "Import/*.none");
    QCOMPARE(server.TakeFirstLines(), QStringList{"SHOW FILES"});
    QCOMPARE(w->findChild<QComboBox*>("EditCoding")->itemText(0), QString("Automatic"));
    QCOMPARE(w->ColumnText(0, 2), QString("Column 2"));
    w->findChild<QLineEdit*>("EditEmptyItem")->clear();
    w->SetColumn(0, "Column1");
    w->findChild<QCheckBox*>("EditClear")->setChecked(true);
    QCOMPARE(w->Request(), (client::TLines{"IMPORT DIMENSION", "ADJUST=True", "CLEAR=True", "CODING=[AUTOMATIC]",
                                           "DIMENSION=[Region]", "EMPTYITEM=[]", "FIELDSEPARATOR=[Tabulator]",
                                           "FILE=[Import/*.none]", "HEADERS=1", "QUOTED=False", "ITEM=[Column1]"}));
    // A missing file: the list keeps no names, nothing is shown.
    server.Fail("GET FILE", "Error: File not found.");
    const int messages = server.Prompt.Messages.size();
    w->SetOption("File", "Import\\gone.txt");
    QCOMPARE(server.Prompt.Messages.size(), messages);
    QVERIFY(w->Headers().empty());
    Shot(*w, "DatabaseImportDimensionForm");
    w->close();
  }

  void theTableWindowTakesFixedTextsAndDefinitionFiles() {
    TScriptedServer server;
    server.Answer(
        "SHOW TABLE FIELDS",
        {{"Name:String", "Kind:String"},
         {{"Amount", "Double"}, {"Region", "Dimension"}, {"Note", "String"}, {"Year", "Dimension"}, {"Id", "String"}}});
    QPointer<TDatabaseImportTableForm> w = new TDatabaseImportTableForm;
    w->LoadTable("Sales");
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW TABLE FIELDS|TABLE=[Sales]"});
    QCOMPARE(w->windowTitle(), QString("Import Table: Sales"));
    QStringList fields, kinds;
    for (int r = 0; r < w->GridFieldsView->rowCount(); ++r) {
      fields << w->GridFieldsView->item(r, 0)->text();
      kinds << w->GridFieldsView->item(r, 2)->text();
    }
    QCOMPARE(fields, (QStringList{"Region", "Year", "Amount", "Note", "Id"}));
    QCOMPARE(kinds, (QStringList{"Dimension", "Dimension", "Number", "Text", "Text"}));
    QVERIFY(!w->GridFieldsView->isColumnHidden(0) && w->GridFieldsView->isColumnHidden(1));
    QCOMPARE(Choice(*w, 0)->itemText(1), QString("<UID>"));
    QCOMPARE(Choice(*w, 0)->itemText(2), QString("<Fixed>"));
    QCOMPARE(Choice(*w, 0)->count(), 253);
    QCOMPARE(w->findChild<QComboBox*>("EditThousandSeparator")->itemData(0).toString(), QString("None"));
    QVERIFY(w->findChild<QComboBox*>("EditDateFormat")->isEditable());
    QCOMPARE(w->findChild<QComboBox*>("EditDateFormat")->currentText(), QString("YYYY-MM-DD"));

    // A fixed text is typed only at "<Fixed>", loses its name keys, and goes with the column.
    auto* fixed = w->findChild<QLineEdit*>("GridFieldsViewFixed1");
    QVERIFY(fixed && !fixed->isEnabled());
    Choice(*w, 1)->setCurrentIndex(2);
    QVERIFY(fixed->isEnabled());
    QTest::keyClicks(fixed, "[2024]");
    w->SetColumn(0, "Column1");
    w->SetColumn(2, "Column5");
    w->SetColumn(4, "<UID>");
    const client::TLines lines = w->Request();
    QCOMPARE(fixed->text(), QString("2024"));
    QCOMPARE(client::TLines(lines.end() - 4, lines.end()),
             (client::TLines{"DIMENSION=[Region].[Column1]", "DIMENSION=[Year].[Fixed].[2024]",
                             "FIELD=[Amount].[Column5]", "FIELD=[Id].[UID]"}));
    QCOMPARE(lines[13], std::string("TABLE=[Sales]"));
    Shot(*w, "DatabaseImportTableForm");

    // Saved: the golden form; the caption names the file.
    QTemporaryDir dir;
    const QString saved = dir.filePath("mine.table");
    QString filter, suffix;
    w->AskSaveDefinition = [&](const QString& iFilter, const QString& iSuffix) {
      filter = iFilter;
      suffix = iSuffix;
      return saved;
    };
    w->MenuSaveClick();
    QCOMPARE(filter, QString("Import File (*.table);;All Files (*)"));
    QCOMPARE(suffix, QString("table"));
    QCOMPARE(w->windowTitle(), QString("Import Table: Sales - mine.table"));
    const QByteArray bytes = ReadAll(saved);
    QVERIFY(
        bytes.startsWith("\xEF\xBB\xBF"
                         "Adjust=True\r\nClear=False\r\nCoding=AUTOMATIC\r\n"));
    QVERIFY(bytes.endsWith("\r\nRegion=Column1\t\r\nYear=<Fixed>\t2024\r\nAmount=Column5\t\r\nId=<UID>\t\r\n"));

    // Switched away from "<Fixed>", the row's fixed text goes at once.
    w->SetColumn(1, "Column2");
    QCOMPARE(fixed->text(), QString());
    QVERIFY(!fixed->isEnabled());

    // The golden file opened: options and rows as it says, the others' rows kept.
    w->AskOpenDefinition = [](const QString&) { return Golden("Sales.table"); };
    server.Answer("GET FILE", FileBytes("Region;Product;Year;Id;Amount\r\n"));
    w->MenuOpenClick();
    QCOMPARE(server.TakeJoined(), QStringList{"GET FILE|FILE=[Import\\sales.csv]|BASE64=True"});
    QCOMPARE(w->windowTitle(), QString("Import Table: Sales - Sales.table"));
    QCOMPARE(w->findChild<QComboBox*>("EditDateFormat")->currentText(), QString("DD.MM.YYYY"));
    QCOMPARE(w->findChild<QComboBox*>("EditDecimalSeparator")->currentData().toString(), QString("Comma"));
    QCOMPARE(Chosen(*w, 1), QString("<Fixed>"));
    QCOMPARE(fixed->text(), QString("2024"));
    QCOMPARE(Chosen(*w, 3), QString("<None>"));
    QCOMPARE(w->ColumnText(0, 7), QString("Column 5 (Amount)"));
    // Saved again it holds the golden file's options byte for byte, the rows in grid order
    // (Note keeps "<None>").
    w->MenuSaveClick();
    const QByteArray golden = ReadAll(Golden("Sales.table"));
    QCOMPARE(ReadAll(saved), golden.left(golden.indexOf("Region=")) +
                                 "Region=Column1\t\r\nYear=<Fixed>\t2024\r\nAmount=Column5\t\r\nId=<UID>\t\r\n");
    // An unreadable file leaves everything as it was.
    w->AskOpenDefinition = [&](const QString&) { return dir.filePath("none.table"); };
    w->MenuOpenClick();
    QCOMPARE(w->windowTitle(), QString("Import Table: Sales - mine.table"));
    QCOMPARE(Chosen(*w, 1), QString("<Fixed>"));
    w->close();
  }

  void aLocalFileIsUploadedIntoTheRepository() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension());
    QPointer<TDatabaseImportTreeForm> w = new TDatabaseImportTreeForm;
    w->LoadTree("Region", "Areas");
    server.Take();
    QTemporaryDir dir;
    const QString local = dir.filePath("Gebiete [neu].csv");
    {
      QFile f(local);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(
          "Gr\xF6\xDF"
          "e;Art\r\nS;Welt\r\n");  // Windows-1252
    }
    w->AskUploadFile = [&] { return local; };
    server.Answer("CHECK FILE", {{"Exists:Boolean"}, {{"0"}}});
    server.Answer("GET FILE", FileBytes("\xEF\xBB\xBF"
                                        "Gr\xC3\xB6\xC3\x9F"
                                        "e;Art\r\n"));
    w->SetOption("FieldSeparator", "Semicolon");
    w->EditFileUploadClick();
    QCOMPARE(server.TakeJoined(),
             (QStringList{"CHECK FILE|FILE=Import\\Gebiete neu.csv",
                          "SET FILE|FILE=[Import\\Gebiete neu.csv]|TEXT=Gr\u00F6\u00DFe;Art|TEXT=S;Welt",
                          "GET FILE|FILE=[Import\\Gebiete neu.csv]|BASE64=True"}));
    QCOMPARE(w->EditFile->text(), QString("Import\\Gebiete neu.csv"));
    QCOMPARE(w->ColumnText(0, 1), QString("Column 1 (Gr\u00F6\u00DFe)"));
    // An existing one is replaced only after Yes.
    server.Answer("CHECK FILE", {{"Exists:Boolean"}, {{"1"}}});
    server.Prompt.Answer = 1;
    w->EditFileUploadClick();
    QCOMPARE(server.TakeFirstLines(), QStringList{"CHECK FILE"});
    QCOMPARE(server.Prompt.Questions.last(), QString("File already exists. Overwrite?"));
    // The server file dialog's choice becomes the File and is read.
    QString focused;
    w->AskServerFile = [&](const QString& iFocused) {
      focused = iFocused;
      return QString("Trees\\rows.txt");
    };
    w->EditFileButtonClick();
    QCOMPARE(focused, QString("Import\\Gebiete neu.csv"));
    QCOMPARE(server.TakeJoined(), QStringList{"GET FILE|FILE=[Trees\\rows.txt]|BASE64=True"});
    w->close();
  }

  // Without a hook the browse button opens the server file dialog over the whole repository:
  // its top lists the repository's root, a folder below it its own files, and the chosen file's
  // path from the root becomes the File.
  void theServerFileDialogBrowsesTheRepository() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension());
    QPointer<TDatabaseImportTreeForm> w = new TDatabaseImportTreeForm;
    w->LoadTree("Region", "Areas");
    w->show();
    server.Take();
    server.Answer("SHOW FILES", Files({{"Directory", "Import"}, {"File", "notes.txt"}}));
    QStringList listed;
    WhenModal([&](QWidget& iDialog) {
      auto* dialog = qobject_cast<files::TOpenFileDialog*>(&iDialog);
      QVERIFY(dialog);
      listed << server.TakeJoined();
      server.Answer("SHOW FILES", Files({{"File", "areas.txt"}}));
      dialog->EnterFolder("Import");
      listed << server.TakeJoined();
      dialog->Tree->setCurrentIndex(dialog->Tree->model()->index(0, 0));
      Shot(*dialog, "DatabaseImportTreeFormFile");
      dialog->DoOK();
    });
    server.Answer("GET FILE", FileBytes("Kind\tItem\r\n"));
    w->EditFileButtonClick();
    QCOMPARE(listed, (QStringList{"SHOW FILES|DIRECTORY=|SUBDIRECTORIES=False",
                                  "SHOW FILES|DIRECTORY=Import|SUBDIRECTORIES=False"}));
    QCOMPARE(w->EditFile->text(), QString("Import\\areas.txt"));
    QCOMPARE(server.TakeJoined(), QStringList{"GET FILE|FILE=[Import\\areas.txt]|BASE64=True"});
    QCOMPARE(w->Headers(), (std::vector<std::string>{"Kind", "Item"}));
    w->close();
  }

  void theOpenersCheckTheRight() {
    for (const char* row : {"DatabaseImportTreeForm.LoadTree", "DatabaseImportDimensionForm.LoadDimension",
                            "DatabaseImportTableForm.LoadTable"})
      QVERIFY2(studio::HasOpener(row), row);
    TScriptedServer server;
    studio::AdminServices().Admin = [] { return false; };
    QVERIFY(!studio::OpenWindow("DatabaseImportTableForm.LoadTable", {"Sales"}, nullptr));
    QCOMPARE(server.Prompt.Messages, QStringList{"Not admin."});
    QVERIFY(server.Take().empty());
  }
};

QTEST_MAIN(DatabaseImportFormTest)
#include "DatabaseImportFormTest.moc"
