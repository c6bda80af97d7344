// The presenter's worksheet files against a real server: New through the save dialog with its
// requests and refusals, save, close, open again by the open dialog byte for byte, the files
// tree over what the server holds, and the same driven through --ui-test (the dialogs' trees
// read by "rows"), with pictures of the windows at two scales.
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "E2E.h"
#include "PresenterSettings.h"
#include "ServerFilesE2E.h"
#include "WorksheetFilesFlows.h"
#include "zelq/client/IniStore.h"
#include "zelq/presenter/PresenterWindows.h"

using namespace zelq;

class WorksheetFilesTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  std::unique_ptr<e2e::TServerProcess> FServer;
  std::string FContainers;  // a worksheet with every container

  // The log-on of Sys without a start worksheet (the password is typed).
  void WriteSettings(const QString& iDataHome) {
    QVERIFY(presenter::test::WriteSettings(iDataHome, presenter::test::LogOnSettings(FServer->Port(), "Sys", "")));
  }
  std::function<std::string(const std::string&)> Text() {
    return [this](const std::string& iFile) { return files::test::ServerText(*FServer, "Demo", iFile); };
  }

  // The main window, logged on as Sys; null when the log-on failed.
  std::unique_ptr<presenter::TStartForm> LoggedOn(model::TRecordingPrompt& ioPrompt) {
    WriteSettings(FHome.path() + "/data");
    return files::test::LoggedOn(std::make_unique<presenter::TStartForm>(&ioPrompt), e2e::kSysPassword);
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    FServer = files::test::DemoServerAt(FHome.path());
    QCOMPARE(files::test::SetFlowFiles(*FServer, "App"), std::string());
    QFile containers(ZELQ_SOURCE_DIR "/tests/data/worksheets/presenter/Containers.txt");
    QVERIFY(containers.open(QIODevice::ReadOnly));
    FContainers = containers.readAll().toStdString();
  }
  void cleanupTestCase() { FServer.reset(); }

  void newSaveCloseReopenThroughTheDialogs() {
    model::TRecordingPrompt prompt;
    std::unique_ptr<presenter::TStartForm> window = LoggedOn(prompt);
    QVERIFY(window);
    presenter::TStartForm& w = *window;
    QCOMPARE(w.FilesPane()->LabelFilesPath->text(), QString("App"));
    files::test::NewSaveCloseReopen({"Presenter", "App", false, "File already exists.",
                                     "File already exists. Overwrite?", 0, &w, w.FilesPane(), &prompt, Text(),
                                     [&w] { w.MenuSaveAsClick(); }});
  }

  void objectsAndOverview() {
    QCOMPARE(files::test::ServerSet(*FServer, "Demo", "App\\Tour\\Containers", FContainers), std::string());
    model::TRecordingPrompt prompt;
    std::unique_ptr<presenter::TStartForm> window = LoggedOn(prompt);
    QVERIFY(window);
    presenter::TStartForm& w = *window;
    // The layout sorted level by level, the tabs with their texts; what lacks ioLayout (the
    // splitter, the scroll box) is left out with everything in it.
    const QStringList objects{"Containers",           "  FilterPanel",
                              "    GridFilter",       "      LabelFilters",
                              "  GridWorksheet",      "    ImageLogo",
                              "    LabelTitle",       "    TabControlMain",
                              "      TabList (List)", "      TabPictures (Pictures)",
                              "        GridPictures", "          ImageCenter",
                              "          ImageFit",   "          ImageOriginal",
                              "          ImagePlace", "          ImageStretch",
                              "          ImageTile"};
    files::test::WorksheetWindows(
        w, {"Presenter", "Tour\\Containers", objects, "ImageFit", "TabControlMain", "TabPictures", "", 0});
    QVERIFY2(prompt.Messages.isEmpty(), qPrintable(prompt.Messages.join(" | ")));
  }

  void uiTestDrivesTheDialogs_data() {
    QTest::addColumn<QString>("scale");
    QTest::newRow("100") << "1";
    QTest::newRow("200") << "2";
  }
  void uiTestDrivesTheDialogs() {
    QFETCH(QString, scale);
    const QString data = FHome.path() + "/ui" + scale + "/data";
    WriteSettings(data);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", FHome.path() + "/ui" + scale);
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/ui" + scale + "/config");
    env.insert("XDG_DATA_HOME", data);
    files::test::UiTestDrivesTheDialogs({"Presenter",
                                         ZELQ_PRESENTER_PATH,
                                         {},
                                         env,
                                         "StartForm",
                                         "DesktopLogonForm",
                                         "WorkFiles",
                                         "TreeView",
                                         "App",
                                         0,
                                         Text(),
                                         "TreeView",
                                         "DesktopOverviewForm"},
                                        scale);
  }
};

QTEST_MAIN(WorksheetFilesTest)
#include "WorksheetFilesTest.moc"
