/*
 * Tests the settings dialogs and the work area with real widgets, calling their slots and public
 * members directly instead of running them modally. The dialogs work on real files in a temporary
 * folder, while a recording prompt and an in-memory store stand in for the user and the program's
 * settings. The steps of the dialog test build on each other: the files written first are listed,
 * overwritten, loaded and deleted in turn, so their order matters.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include "zelq/model/Messenger.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/ViewSettingsForms.h"
#include "zelq/studio/WorkPanes.h"

using namespace zelq;

namespace {

// Counts the refresh notices its worksheet is sent.
class TRefreshCounter : public QObject, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  using QObject::QObject;
  int Refreshes = 0;
  void Messenger(const model::TMessenger& iNotice) override {
    if (iNotice.Kind == model::mkFrameRefresh) ++Refreshes;
  }
};

// Pictures are for looking at; a failed save fails no test. ZELQ_SCREENSHOTS replaces the base
// folder, and "/files" is added either way.
void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots") + "/files";
  QDir().mkpath(dir);
  iWidget.grab().save(dir + "/" + iName + ".png");
}

QStringList Names(const QStandardItemModel& iModel) {
  QStringList n;
  for (int r = 0; r < iModel.rowCount(); ++r) n << iModel.item(r)->text();
  return n;
}

// QVERIFY returns from this helper only, so after a failed open the calling test is marked failed
// but runs on.
void Write(const QString& iFile, const QByteArray& iText) {
  QFile f(iFile);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(iText);
}

}  // namespace

class WorksheetWindowsTest : public QObject {
  Q_OBJECT
  QTemporaryDir FFolder;
  model::TRecordingPrompt FPrompt;
  // Shared by the dialogs through Access, so a later dialog reads the layout an earlier one saved.
  client::TIniStore FStore;

  // Settings is not created here, which lets the test begin with a missing folder. The lambdas
  // hold this test object, and loading hands out a copy that counts only once it is saved back.
  studio::TSettingsFolderAccess Access() {
    return {FFolder.path() + "/Settings", &FPrompt, [this] { return FStore; },
            [this](const client::TIniStore& s) { FStore = s; }};
  }

private slots:
  void viewSettingsDialogs() {
    auto frame = studio::NewStudioFrame();
    // A child of the worksheet, so it is deleted with it.
    auto* counter = new TRefreshCounter(frame.get());
    // A missing folder lists nothing.
    studio::TDesignLoadSettingsForm empty(Access());
    empty.LoadFrame(*frame);
    QCOMPARE(empty.Model->rowCount(), 0);
    QDir().mkpath(FFolder.path() + "/Settings");
    Write(FFolder.path() + "/Settings/b-old", "[Frame]\nVersion=7\n");
    Write(FFolder.path() + "/Settings/A.ini", "[Frame]\nVersion=1\n");
    Write(FFolder.path() + "/Settings/c", "");

    // Saving under an existing name replaces it without a question; bad names are refused.
    studio::TDesignSaveSettingsForm save(Access());
    save.LoadFrame(*frame);
    // Written as b-old, A.ini, c; the list sorts by name without regard to case.
    QCOMPARE(Names(*save.Model), (QStringList{"A.ini", "b-old", "c"}));
    QCOMPARE(save.windowTitle(), QString("Save"));
    save.show();
    Shot(save, "StudioSaveSettings");
    save.Tree->setCurrentIndex(save.Model->index(2, 0));
    QCOMPARE(save.EditName->text(), QString("c"));
    for (const auto& [name, message] : {std::pair{"  ", "File name is empty."}, std::pair{"a/b", "Invalid file name."},
                                        std::pair{"..", "Invalid file name."}}) {
      save.EditName->setText(name);
      save.DoOK();
      QCOMPARE(FPrompt.Messages.last(), QString(message));
      // Still 0 because a refused name returns before accept.
      QCOMPARE(save.result(), 0);
    }
    FPrompt.Questions.clear();
    // The blanks are trimmed, so this writes to the existing file c.
    save.EditName->setText(" c ");
    save.DoOK();
    QCOMPARE(save.result(), int(QDialog::Accepted));
    QVERIFY(FPrompt.Questions.isEmpty());
    client::TIniStore written;
    QVERIFY(written.LoadFile((FFolder.path() + "/Settings/c").toStdString()));
    // File c was empty before, so the 1 can only come from this save; -1 would mean that the key
    // is missing.
    QCOMPARE(written.ReadInteger("Frame", "Version", -1), 1);
    // Accepting went through done, which stored the window's place under the form's name.
    QVERIFY(FStore.ValueExists("Form\\DesignSaveSettingsForm\\Form", "Width"));

    // Open: nothing focused shows the message; a file of the worksheet's version refreshes it; a
    // file of another version changes nothing, and the dialog still closes with OK.
    studio::TDesignLoadSettingsForm open(Access());
    open.LoadFrame(*frame);
    QCOMPARE(open.windowTitle(), QString("Open"));
    open.show();
    Shot(open, "StudioOpenSettings");
    // Drops the refusals from the save dialog, so the list compared below holds just the new
    // message.
    FPrompt.Messages.clear();
    open.DoOK();
    QCOMPARE(FPrompt.Messages, QStringList{"Nothing selected."});
    QCOMPARE(open.result(), 0);
    // Row 1 is b-old with Version=7, while the worksheet saved Version=1 above, so no refresh may
    // follow.
    open.Tree->setCurrentIndex(open.Model->index(1, 0));
    open.DoOK();
    QCOMPARE(open.result(), int(QDialog::Accepted));
    QCOMPARE(counter->Refreshes, 0);
    studio::TDesignLoadSettingsForm again(Access());
    again.LoadFrame(*frame);
    // The signal is emitted without a mouse, so nothing but the dialog's own handler makes row 0,
    // A.ini with Version=1, current.
    emit again.Tree->doubleClicked(again.Model->index(0, 0));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(counter->Refreshes, 1);

    // Delete: nothing focused does nothing; the focused file goes at once, without a question.
    studio::TDesignLoadSettingsForm remove(Access());
    remove.LoadFrame(*frame);
    remove.MenuSettingsDelete->trigger();
    QCOMPARE(remove.Model->rowCount(), 3);
    remove.Tree->setCurrentIndex(remove.Model->index(1, 0));
    FPrompt.Questions.clear();
    // The popup's action is no member of the dialog, so it is found by its object name.
    remove.findChild<QAction*>("PopupSettingsDelete")->trigger();
    // Row 1 was b-old; the other two keep their order.
    QCOMPARE(Names(*remove.Model), (QStringList{"A.ini", "c"}));
    QVERIFY(FPrompt.Questions.isEmpty());
    QVERIFY(!QFile::exists(FFolder.path() + "/Settings/b-old"));
  }

  void workArea() {
    studio::TWorkFormsFrame forms;
    // Needs no delete: SetPages puts it under forms, which destroys it.
    auto* pages = new QWidget;
    pages->setObjectName("Pages");
    forms.SetPages(pages);
    QCOMPARE(forms.ButtonLogon->text(), QString("Logon to Database"));
    // The stack is found by type, as the only layout of that class below forms.
    auto* stack = forms.findChild<QStackedLayout*>();
    QCOMPARE(stack->currentWidget(), forms.GridPanel);
    forms.ShowPages(true);
    QCOMPARE(stack->currentWidget(), pages);
    forms.ShowPages(false);
    QCOMPARE(stack->currentWidget(), forms.GridPanel);
    int clicks = 0;
    connect(&forms, &studio::TWorkFormsFrame::LogonClicked, [&] { ++clicks; });
    // Clicks the button itself, to prove that its click reaches the frame's signal.
    forms.ButtonLogon->click();
    QCOMPARE(clicks, 1);
    forms.resize(600, 400);
    forms.show();
    Shot(forms, "StudioWorkForms");
  }
};

QTEST_MAIN(WorksheetWindowsTest)
#include "WorksheetWindowsTest.moc"
