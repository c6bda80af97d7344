// The manager's Files and Users pages and the file windows against a real ZelqServer: a
// directory and a file made, the file's text written, renamed in place, dragged into another
// directory and deleted with its directory; a file's permission ticked; a user deleted. What
// the server holds afterwards is read back with SHOW and GET requests.
#include <QApplication>
#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/client/FileLines.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseFileForms.h"
#include "zelq/studio/ToolDatabaseForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;

namespace {

// Depth-first search by the path held in column 2; the index returned is the node's column 0, so
// callers step to another column with siblingAtColumn. An unknown path gives an invalid index.
QModelIndex NodeOf(const QAbstractItemModel& iModel, const QString& iPath, const QModelIndex& iParent = {}) {
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex i = iModel.index(r, 0, iParent);
    if (i.siblingAtColumn(2).data().toString() == iPath) return i;
    if (const QModelIndex below = NodeOf(iModel, iPath, i); below.isValid()) return below;
  }
  return {};
}

}  // namespace

// The tests share one server and one manager window and build on each other in declaration order:
// the directory dialog's test expects Archive from the first test, and the user test expects Bea
// from the permission test.
class ManagerServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  model::TRecordingPrompt& FPrompt = FHost.Prompt;
  // Becomes null when the window is destroyed, which is why cleanupTestCase tests it before
  // closing.
  QPointer<studio::TToolDatabaseForm> FManager;

  // The repository's entries as "Kind Path" below iDirectory (empty: all).
  QStringList Stored(const std::string& iDirectory = {}) {
    client::TCommand c(FHost.Connection, true);
    // A refused request comes back as a single entry in parentheses, so a failed comparison prints
    // the server's error and not just an empty list.
    if (!c.Run(client::ShowFilesRequest(iDirectory, true))) return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList entries;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      entries << QString::fromStdString(c.Table().Value(r, "Kind").AsString() + " " +
                                        c.Table().Value(r, "File").AsString());
    return entries;
  }
  // One entry per line of the stored file, blank lines included; an empty file gives an empty
  // list, a refusal one entry in parentheses.
  QStringList Lines(const std::string& iFile) {
    client::TCommand c(FHost.Connection, true);
    if (!c.Run(client::GetFileRequest(iFile))) return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList lines;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      lines << QString::fromStdString(c.Table().Value(r, "Text").AsString());
    return lines;
  }
  // Stands in for a dialog: the opener puts iResult into the shared result text and returns true,
  // as if the user had pressed OK. It holds its own copy of iResult because it stays installed
  // after this call, until cleanupTestCase replaces it.
  void Answer(const QString& iWindow, const QString& iResult) {
    studio::SetOpener(iWindow, [iResult](const QStringList&, QWidget*) {
      studio::DialogResultText() = iResult;
      return true;
    });
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    studio::TAdminServices& s = studio::AdminServices();
    s = {};
    s.DesignMode = [] { return true; };
    s.Admin = [] { return true; };
    studio::ShowToolDatabasePage("File", nullptr);
    FManager = studio::ManagerForm();
    QVERIFY(FManager);
    FPrompt.Messages.clear();
    FPrompt.Answer = 0;
  }
  void cleanup() { FPrompt.Messages.clear(); }
  void cleanupTestCase() {
    if (FManager) FManager->close();
    // Deferred deletions wait for an event loop, and none runs here; sending them now destroys
    // closed windows before the services they may use are emptied.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char* w : {"DatabaseNewDirectoryForm.LoadDirectory", "DesignSaveFileForm.LoadFile"})
      studio::SetOpener(w, {});
    studio::AdminServices() = {};
  }

  // Each step starts from the path the one before it left: Reports\a.txt, Reports\b.txt,
  // Archive\b.txt, Archive\d.txt, then deleted.
  void aFileIsMadeWrittenRenamedMovedAndDeleted() {
    QStandardItemModel* files = FManager->FilesModel;
    // A directory, then an empty file in it.
    Answer("DatabaseNewDirectoryForm.LoadDirectory", "Reports");
    Answer("DesignSaveFileForm.LoadFile", "Reports\\a.txt");
    FManager->UpdateEntries();
    FManager->RunFilesAction("New Directory");
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QVERIFY(Stored().contains("Directory Reports"));
    FManager->TreeFiles->setCurrentIndex(NodeOf(*files, "Reports"));
    FManager->RunFilesAction("New");
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QVERIFY(Stored().contains("File Reports\\a.txt"));
    QCOMPARE(FManager->FocusedNode().siblingAtColumn(2).data().toString(), QString("Reports\\a.txt"));
    // An empty list also proves that the request itself succeeded, since an error would be an
    // entry of its own.
    QCOMPARE(Lines("Reports\\a.txt"), QStringList());

    // Its text written by the file editor and read back by it.
    {
      auto* editor = new studio::TDatabaseFileForm;
      editor->LoadFile("Reports\\a.txt");
      QVERIFY(editor->ButtonOK->isEnabled());
      editor->Memo->setPlainText("one\n\nthree");
      // The plain pointer is read once more after this call, so closing the editor must not
      // destroy it at once.
      editor->ButtonOKClick();
      QCOMPARE(editor->result(), int(QDialog::Accepted));
    }
    QCOMPARE(Lines("Reports\\a.txt"), (QStringList{"one", "", "three"}));
    {
      auto* editor = new studio::TDatabaseFileForm;
      editor->LoadFile("Reports\\a.txt");
      QCOMPARE(editor->Memo->toPlainText(), QString("one\n\nthree"));
      editor->reject();
    }
    // The page's record of the file comes from the server.
    studio::DialogResultText() = "Reports\\a.txt";
    // UpdateFile has no argument: it works on the path in the shared result text, which therefore
    // has to be set first.
    QVERIFY(FManager->UpdateFile());

    // Renamed in place: the node's path is the server's.
    const QModelIndex a = NodeOf(*files, "Reports\\a.txt");
    // Only the bare name is given; the directory part stays, so a.txt in Reports becomes
    // Reports\b.txt.
    QVERIFY(FManager->RenameNode(a.siblingAtColumn(1), "b.txt"));
    // The same index is read again after the rename, so the node has to keep its row and not be
    // rebuilt.
    QCOMPARE(a.siblingAtColumn(2).data().toString(), QString("Reports\\b.txt"));
    QVERIFY(Stored().contains("File Reports\\b.txt"));
    // A taken name is refused and shown.
    FHost.Send({"SET FILE", "FILE=[Reports\\c.txt]", "TEXT=x"});
    QVERIFY(!FManager->RenameNode(a.siblingAtColumn(1), "c.txt"));
    QVERIFY(!FPrompt.Messages.isEmpty());
    FPrompt.Messages.clear();

    // Dragged into another directory with a directory that stays where it is.
    FHost.Send({"CREATE DIRECTORY", "DIRECTORY=[Archive]"});
    // Archive was created by a direct request, so the tree needs a reload before NodeOf can find a
    // node to drop on.
    QVERIFY(FManager->UpdateFiles());
    FManager->TreeFilesMoveTo(NodeOf(*files, "Archive"), {NodeOf(*files, "Reports\\b.txt"), NodeOf(*files, "Reports")});
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QStringList stored = Stored();
    QVERIFY(stored.contains("File Archive\\b.txt"));
    QVERIFY(stored.contains("Directory Reports"));
    QVERIFY(!stored.contains("File Reports\\b.txt"));
    QVERIFY(NodeOf(*files, "Archive\\b.txt").isValid());

    // The rename dialog hands back the server's path.
    files::TFilesRules rules;
    rules.Top = "Studio";
    // Built directly on the host's connection and prompt, without the manager; the manager's tree
    // is therefore reloaded before the deletion below.
    files::TRenameFileDialog rename(rules, {&FHost.Connection, &FHost.Recorder, &FPrompt, {}, {}},
                                    "DatabaseRenameFileForm");
    rename.LoadFile("Archive/b.txt");
    rename.EditNew->setText("d.txt");
    rename.DoOK();
    // The path went in with a forward slash and comes back with the server's backslash.
    QCOMPARE(rename.Result(), QString("Archive\\d.txt"));
    QVERIFY(Stored().contains("File Archive\\d.txt"));

    // The file and a directory deleted together.
    QVERIFY(FManager->UpdateFiles());
    // Delete works on the selected rows, so rows left selected by earlier steps must not be among
    // them.
    FManager->TreeFiles->clearSelection();
    for (const char* p : {"Archive\\d.txt", "Reports"})
      FManager->TreeFiles->selectionModel()->select(NodeOf(*files, p),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Reports is not empty at this point: c.txt, which made the refused rename fail, is still in
    // it.
    FManager->RunFilesAction("Delete");
    stored = Stored();
    QVERIFY2(!stored.contains("File Archive\\d.txt") && !stored.contains("Directory Reports"),
             qPrintable(stored.join("|")));
    QVERIFY(stored.contains("Directory Archive"));
  }

  void theDirectoryDialogAsksTheServer() {
    FHost.Send({"CREATE DIRECTORY", "DIRECTORY=[Plans]"});
    studio::TDatabaseNewDirectoryForm form;
    form.LoadDirectory("New Directory");
    QStringList names;
    for (int r = 0; r < form.Directories->rowCount(); ++r) names << form.Directories->item(r)->text();
    QVERIFY2(names.contains("Plans") && names.contains("Archive"), qPrintable(names.join("|")));
    // The server's check counts files only: a file of the name is refused here, a directory of
    // it is not (creating that directory again is no error).
    FHost.Send({"SET FILE", "FILE=[Memo]", "TEXT=x"});
    form.EditName->setText("Memo");
    form.ButtonOKClick();
    // value(0) gives an empty text when no message was shown, so the comparison fails without
    // reading past the list.
    QCOMPARE(FPrompt.Messages.value(0), QString("Name already exists."));
    QCOMPARE(form.result(), 0);
    form.EditName->setText("Budgets");
    form.ButtonOKClick();
    QCOMPARE(studio::DialogResultText(), QString("Budgets"));
  }

  void aFilesPermissionIsReplaced() {
    FHost.Send({"CREATE ROLE", "ROLE=Readers"});
    FHost.Send({"CREATE USER", "USER=Bea", "PASSWORD=bea-test-1"});
    FHost.Send({"SET FILE", "FILE=[Notes.txt]", "TEXT=x"});
    // The user is written in lower case here, while the form is expected to list the name as it
    // was created, Bea.
    FHost.Send({"SET FILE PERMISSION", "FILE=[Notes.txt]", "USER=[bea]"});
    studio::TDatabaseFilePermissionForm form;
    form.LoadFile("Notes.txt");
    QVERIFY(form.ButtonOK->isEnabled());
    QCOMPARE(form.Ticked(false), QStringList{"Bea"});
    QVERIFY(form.Users->findItems("Sys").isEmpty());  // an administrator
    form.MenuUsersDelete->trigger();
    form.MenuRolesAll->trigger();
    form.ButtonOKClick();
    client::TCommand c(FHost.Connection, true);
    QVERIFY(c.Run(client::ShowFilePermissionRequest("Notes.txt")));
    // One record in all: OK replaces the stored permissions, so Bea's entry is gone and not merely
    // joined by the role's.
    QCOMPARE(c.Table().RecordCount(), 1);
    QCOMPARE(
        QString::fromStdString(c.Table().Value(0, "Kind").AsString() + " " + c.Table().Value(0, "Name").AsString()),
        QString("Role Readers"));
  }

  void theManagerDeletesAUser() {
    FHost.Send({"CREATE USER", "USER=Carl", "PASSWORD=carl-test-1"});
    // The page is read again because Carl was created behind the manager's back.
    QVERIFY(FManager->UpdatePage(client::mpUsers));
    studio::TAdminGrid* users = FManager->Grid(client::mpUsers);
    auto* rows = users->View()->Records();
    rows->selectionModel()->clearSelection();
    // Shown rows and records are numbered separately: RecordOf turns the shown index into the
    // record number that Text expects.
    for (int r = 0; r < rows->ShownRowCount(); ++r)
      if (users->Text(users->View()->Model()->RecordOf(rows->ShownIndex(r)), 0) == "Carl") {
        rows->setCurrentIndex(rows->ShownIndex(r));
        rows->selectionModel()->select(rows->ShownIndex(r),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      }
    QCOMPARE(users->SelectedNames(), QStringList{"Carl"});
    FManager->RunAction(client::mpUsers, "Delete");
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    client::TCommand c(FHost.Connection, true);
    QVERIFY(c.Run({"SHOW USERS"}));
    QStringList names;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      names << QString::fromStdString(c.Table().Value(r, "User").AsString());
    QVERIFY(!names.contains("Carl"));
    // Bea shows that the deletion took the selected user only.
    QVERIFY(names.contains("Bea"));
    QCOMPARE(users->SelectedNames().contains("Carl"), false);
    // Goes through the records themselves, so a row that is merely not shown would be found too.
    for (int r = 0; r < users->RecordCount(); ++r) QVERIFY(users->Text(r, 0) != "Carl");
  }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below, after the class.
QTEST_MAIN(ManagerServerTest)
#include "ManagerServerTest.moc"
