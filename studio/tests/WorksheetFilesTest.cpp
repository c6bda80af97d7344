// The studio's worksheet files against a real server: New through the save dialog with its
// requests and refusals, save, close, open again by the open dialog byte for byte, the files
// pane over what the server holds, and the same driven through --ui-test (the dialogs' trees
// read by "rows"), with pictures of the windows at two scales.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "E2E.h"
#include "ServerFilesE2E.h"
#include "WorksheetFilesFlows.h"
#include "zelq/studio/StudioWindows.h"

using namespace zelq;

class WorksheetFilesTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  std::unique_ptr<e2e::TServerProcess> FServer;
  std::string FContainers;  // a worksheet with every container

  QStringList Arguments() const {
    return {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()),
            "USER=Sys",       QString("PASSWORD=") + e2e::kSysPassword,
            "DATABASE=Demo",  "\"WORKSHEET=\""};
  }
  std::function<std::string(const std::string&)> Text() {
    return [this](const std::string& iFile) { return files::test::ServerText(*FServer, "Demo", iFile); };
  }

  // The main window, logged on as Sys; null when the log-on failed.
  std::unique_ptr<studio::TWinStartForm> LoggedOn(model::TRecordingPrompt& ioPrompt) {
    return files::test::LoggedOn(std::make_unique<studio::TWinStartForm>(Arguments(), &ioPrompt), nullptr);
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    FServer = files::test::DemoServerAt(FHome.path());
    QCOMPARE(files::test::SetFlowFiles(*FServer, "Studio"), std::string());
    QFile containers(ZELQ_SOURCE_DIR "/tests/data/worksheets/studio/Containers.txt");
    QVERIFY(containers.open(QIODevice::ReadOnly));
    FContainers = containers.readAll().toStdString();
  }
  void cleanupTestCase() { FServer.reset(); }

  void newSaveCloseReopenThroughTheDialogs() {
    model::TRecordingPrompt prompt;
    std::unique_ptr<studio::TWinStartForm> window = LoggedOn(prompt);
    QVERIFY(window);
    studio::TWinStartForm& w = *window;
    // Sizes in thousands: the 26 bytes of Start and its byte order mark give 0.
    QCOMPARE(w.FilesPane()->Model()->index(1, 2).data().toString(), QString("0 KB"));
    files::test::NewSaveCloseReopen({"Studio", "Studio", true, "Name already exists.",
                                     "Name already exists. Overwrite?", 1, &w, w.FilesPane(), &prompt, Text(),
                                     [&w] { w.CommandSaveAs(); }});
  }

  void objectsOverviewAndHelp() {
    // Kept outside the top folder's listing of the other cases.
    QCOMPARE(files::test::ServerSet(*FServer, "Demo", "Studio\\Tour\\Containers", FContainers), std::string());
    model::TRecordingPrompt prompt;
    std::unique_ptr<studio::TWinStartForm> window = LoggedOn(prompt);
    QVERIFY(window);
    studio::TWinStartForm& w = *window;
    // The layout sorted level by level, the pages with their captions; the page control and the
    // logo have help texts.
    const QStringList objects{"Containers",
                              "  GridWorksheet",
                              "    ImageLogo",
                              "    LabelNote",
                              "    LabelTitle",
                              "    PageControlMain",
                              "      PageHidden (Hidden)",
                              "        GridHidden",
                              "      PageNotes (Notes)",
                              "        GridNotes",
                              "          ImageSmall",
                              "          LabelNotes",
                              "      PageSales (Sales)",
                              "        GridSales",
                              "          LabelNorth",
                              "          LabelSales",
                              "          LabelSouth"};
    files::test::WorksheetWindows(w, {"Studio", "Studio\\Tour\\Containers", objects, "LabelNotes", "PageControlMain",
                                      "PageNotes", "MenuHelpHelp", 2});
    QVERIFY2(prompt.Messages.isEmpty(), qPrintable(prompt.Messages.join(" | ")));
  }

  // The same through --ui-test, at 100 % and at 200 %: the driver reads the dialogs' trees and
  // drives them while they are open.
  void uiTestDrivesTheDialogs_data() {
    QTest::addColumn<QString>("scale");
    QTest::newRow("100") << "1";
    QTest::newRow("200") << "2";
  }
  void uiTestDrivesTheDialogs() {
    QFETCH(QString, scale);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", FHome.path() + "/ui" + scale);
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/ui" + scale + "/config");
    env.insert("XDG_DATA_HOME", FHome.path() + "/ui" + scale + "/data");
    files::test::UiTestDrivesTheDialogs(
        {"Studio", ZELQ_STUDIO_PATH, Arguments(), env, "WinStartForm", "WinLogonForm", "WorkFilesFrame/Tree", "Tree",
         "Studio", 1, Text(), "TreeObjects", "WinOverviewForm"},
        scale);
  }
};

QTEST_MAIN(WorksheetFilesTest)
#include "WorksheetFilesTest.moc"
