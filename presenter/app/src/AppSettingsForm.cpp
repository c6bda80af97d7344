/*
 * Shows the phone's settings: the program's name and version, the language choice and, for some
 * users, a button to change the password. The constructor builds the controls mostly without texts
 * and Translate fills them in, so the same method serves the first display and each change of
 * language. A choice takes effect in the running windows and is written to the settings file at
 * once; OK merely closes the dialog.
 */
#include "zelq/presenter/AppSettingsForm.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/presenter/StartForm.h"
#include "zelq/widgets/LogonDialog.h"

namespace zelq::presenter {

using model::Languages;
using model::LnStr;
using widgets::Named;

TAppSettingsForm::TAppSettingsForm(TStartForm& iWindow) : QDialog(&iWindow), FWindow(iWindow) {
  Named(this, "AppSettingsForm", "Settings");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(328, 544);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  // The program's name, version and maker stand untranslated.
  LabelApp = Named(new QLabel("Calverin"), "LabelApp");
  QFont big = LabelApp->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  LabelApp->setFont(big);
  LabelVersion = Named(new QLabel("Version 3.9.0"), "LabelVersion");
  LabelMaker = Named(new QLabel("Zelq"), "LabelMaker");
  for (QLabel* l : {LabelApp, LabelVersion, LabelMaker}) {
    l->setAlignment(Qt::AlignCenter);
    layout->addWidget(l);
  }
  Line = Named(new QFrame, "Line");
  Line->setFrameShape(QFrame::HLine);
  layout->addWidget(Line);
  auto* grid = new QGridLayout;
  LabelLanguage = Named(new QLabel, "LabelLanguage", "Language");
  ComboLanguage = Named(new QComboBox, "ComboLanguage", "Language");
  // Two empty entries hold the places that Translate names. Index 0 is English and 1 German, an
  // order that ChooseLanguage relies on.
  ComboLanguage->addItems({QString(), QString()});
  ComboLanguage->setCurrentIndex(Languages().ID() == "DE" ? 1 : 0);
  ComboLanguage->setMinimumHeight(48);
  LabelPassword = Named(new QLabel, "LabelPassword", "Password");
  ButtonChange = Named(new QPushButton, "ButtonChange", "Change");
  ButtonChange->setMinimumHeight(48);
  grid->addWidget(LabelLanguage, 0, 0);
  grid->addWidget(ComboLanguage, 0, 1);
  // The password row only for a user who may change his own.
  const auto& c = iWindow.Globals().Connection;
  // Upper-cased and trimmed, so that " sys" is still recognised as SYS.
  const std::string user = client::UpperTrim(c.User);
  if (c.Active() && c.Domain.empty() && user != "SYS" && user != "DEMO") {
    grid->addWidget(LabelPassword, 1, 0);
    grid->addWidget(ButtonChange, 1, 1);
  } else {
    // Neither control has been put in a layout or given a parent yet, so nothing else would free
    // them. The null pointers tell Translate and the connect below that the row is absent.
    delete LabelPassword;
    delete ButtonChange;
    LabelPassword = nullptr;
    ButtonChange = nullptr;
  }
  layout->addLayout(grid);
  LabelInfo = Named(new QLabel, "LabelInfo");
  LabelInfo->setWordWrap(true);
  layout->addWidget(LabelInfo);
  layout->addStretch(1);
  ButtonOK = Named(new QPushButton, "ButtonOK", "OK");
  ButtonOK->setFixedHeight(48);
  layout->addWidget(ButtonOK);
  Translate();
  // Connected only after the index and the texts are set, so that building the dialog does not
  // count as a choice and save a language.
  connect(ComboLanguage, &QComboBox::currentIndexChanged, this, &TAppSettingsForm::ChooseLanguage);
  if (ButtonChange) connect(ButtonChange, &QPushButton::clicked, this, &TAppSettingsForm::ButtonChangeClick);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::close);
}

void TAppSettingsForm::Translate() {
  setWindowTitle(LnStr("Settings"));
  {
    // Keeps the combo box from sending signals while its entries are renamed, as Translate also
    // runs from within ChooseLanguage.
    const QSignalBlocker block(ComboLanguage);
    ComboLanguage->setItemText(0, LnStr("English"));
    ComboLanguage->setItemText(1, LnStr("German"));
  }
  LabelLanguage->setText(LnStr("Language"));
  if (LabelPassword) LabelPassword->setText(LnStr("Password"));
  if (ButtonChange) ButtonChange->setText(LnStr("Change"));
  LabelInfo->setText(LnStr("A restart of the app is required to activate the language."));
  ButtonOK->setText(LnStr("OK"));
}

void TAppSettingsForm::ChooseLanguage(int iIndex) {
  // A combo box reports -1 when it has no current entry.
  if (iIndex < 0) return;
  const QString id = iIndex == 1 ? "DE" : "EN";
  // The language must change before the texts are fetched again below, since LnStr is asked anew
  // for each of them.
  Languages().SetID(id);
  // The whole store is loaded, changed in one value and saved, so that the other settings stay in
  // it.
  client::TIniStore store = FWindow.Globals().LoadStore();
  store.WriteString("StartForm", "Language", id.toStdString());
  FWindow.Globals().SaveStore(store);
  FWindow.TranslatePhone();
  FWindow.UpdateLanguage();
  Translate();
}

void TAppSettingsForm::ButtonChangeClick() {
  // The main window is passed along rather than this dialog, which deletes itself when closed.
  widgets::OpenPasswordDialog(FWindow.Globals().Session, *FWindow.Globals().Prompt, "AppEditPasswordForm", &FWindow,
                              false);
}

}  // namespace zelq::presenter
