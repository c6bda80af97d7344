/*
 * Builds the dialog's widgets in code, fills them from plain strings and carries its geometry and
 * current page from one showing to the next. The constructor creates everything and then applies
 * the stored settings, so LoadRecord can be called as soon as it returns. However the dialog is
 * closed, control ends in done, which writes the settings back through the same two callbacks.
 */
#include "zelq/studio/EditorLogRecordForm.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "zelq/files/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

namespace {

// Both the object name and part of the settings sections, so changing it orphans what users have
// stored.
const char* const kForm = "EditorLogRecordForm";

// Created without a parent; the page layout it is added to gives it one. No wrapping and a
// fixed-width font keep the record's own lines and columns aligned.
QPlainTextEdit* Memo(const char* iName) {
  auto* m = new QPlainTextEdit;
  m->setObjectName(iName);
  m->setReadOnly(true);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return m;
}

}  // namespace

TEditorLogRecordForm::TEditorLogRecordForm(std::function<client::TIniStore()> iLoad,
                                           std::function<void(const client::TIniStore&)> iSave, QWidget* iParent)
    : QDialog(iParent), FLoad(std::move(iLoad)), FSave(std::move(iSave)) {
  setObjectName(kForm);
  setWindowTitle(LnStr("Log Record"));
  setSizeGripEnabled(true);
  setMinimumSize(400, 300);
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto edit = [&](const char* iName, const char* iCaption) {
    auto* e = new QLineEdit(this);
    e->setObjectName(iName);
    e->setAccessibleName(LnStr(iCaption));
    e->setEnabled(false);
    form->addRow(LnStr(iCaption), e);
    return e;
  };
  EditFile = edit("EditFile", "File");
  EditDirectory = edit("EditDirectory", "Directory");
  EditKind = edit("EditKind", "Kind");
  EditDateTime = edit("EditDateTime", "Date and Time");
  EditClientIP = edit("EditClientIP", "Client IP");
  EditServerIP = edit("EditServerIP", "Server IP");
  EditUser = edit("EditUser", "User");
  layout->addLayout(form);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  // oMemo is a reference to the member pointer, so each call sets the member that LoadRecord fills
  // later.
  auto page = [&](const char* iName, const char* iCaption, QPlainTextEdit*& oMemo, const char* iMemo) {
    auto* p = new QWidget;
    p->setObjectName(iName);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    oMemo = Memo(iMemo);
    l->addWidget(oMemo);
    PageControl->addTab(p, LnStr(iCaption));
  };
  page("TabInput", "Input", MemoInput, "MemoInput");
  page("TabComment", "Input Comment", MemoComment, "MemoComment");
  page("TabOutput", "Output", MemoOutput, "MemoOutput");
  page("TabStatistic", "Statistic", MemoStatistic, "MemoStatistic");
  layout->addWidget(PageControl, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar");
  // The dialog already shows its own size grip.
  status->setSizeGripEnabled(false);
  ButtonClose = new QPushButton(LnStr("Close"), status);
  ButtonClose->setObjectName("ButtonClose");
  status->addPermanentWidget(ButtonClose);
  layout->addWidget(status);
  // reject leads to done, as Escape and the window's close button do, so each of them stores the
  // settings.
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  widgets::AssignFormImages(this);
  if (FLoad) {
    const client::TIniStore store = FLoad();
    files::LoadFormPlace(*this, store, files::PlaceSection(kForm, true));
    const int index = store.ReadInteger(QString("Form\\%1\\PageControl").arg(kForm).toStdString(), "ActivePage", 0);
    // The stored number may not fit the pages: with four of them 0 to 3 are accepted, while -1 or
    // 4 leaves the first page open.
    if (index >= 0 && index < PageControl->count()) PageControl->setCurrentIndex(index);
  }
}

// Replaces all earlier text but leaves the current page as it is. Plain text keeps any markup in a
// record literal.
void TEditorLogRecordForm::LoadRecord(const QString& iFile, const QString& iDirectory, const QString& iKind,
                                      const QString& iDateTime, const QString& iClientIP, const QString& iServerIP,
                                      const QString& iUser, const QString& iInput, const QString& iComment,
                                      const QString& iOutput, const QString& iStatistic) {
  EditFile->setText(iFile);
  EditDirectory->setText(iDirectory);
  EditKind->setText(iKind);
  EditDateTime->setText(iDateTime);
  EditClientIP->setText(iClientIP);
  EditServerIP->setText(iServerIP);
  EditUser->setText(iUser);
  MemoInput->setPlainText(iInput);
  MemoComment->setPlainText(iComment);
  MemoOutput->setPlainText(iOutput);
  MemoStatistic->setPlainText(iStatistic);
}

void TEditorLogRecordForm::done(int iResult) {
  // Stores at most once per dialog object, and not at all when either callback is empty.
  if (!FStored && FLoad && FSave) {
    FStored = true;
    // Loaded afresh because FSave receives the whole store: settings changed elsewhere while the
    // dialog was open are kept.
    client::TIniStore store = FLoad();
    files::SaveFormPlace(*this, store, files::PlaceSection(kForm, true));
    store.WriteInteger(QString("Form\\%1\\PageControl").arg(kForm).toStdString(), "ActivePage",
                       PageControl->currentIndex());
    FSave(store);
  }
  // Comes last, since it hides the dialog and the place is to be read before that.
  QDialog::done(iResult);
}

}  // namespace zelq::studio
