#pragma once
// The small modal dialogs that ask for one value, shared by both programs where they differ
// only in details (the program is given at creation): a number ("Number"), a line of text
// ("Text"), a list of lines ("Strings"), a component's name ("Name"), a picture ("Image"), a
// fill pattern ("Pattern"), a set of flags ("Set") and a text with suggestions ("Edit").
//
// The caller creates the dialog, calls its Load operation with what it edits and shows it
// modally (exec); OK writes what the dialog edits through the worksheet's edit API (or leaves a
// result in DialogResults for the caller), Cancel changes nothing. Tests call the handlers
// (DoOK, the pattern clicks) without showing anything. Every control carries its name as
// objectName. User-interface thread only.
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>

#include "zelq/model/PropertyTarget.h"
#include "zelq/model/UserPrompt.h"

class QDoubleSpinBox;
class QLabel;
class QStatusBar;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace zelq::inspector {

enum TDialogProgram { dpStudio, dpPresenter };

// What the small dialogs hand back to their callers (the studio's EditorResultNumber and
// EditorResultText, the presenter's DialogResultDouble and DialogResultText): kept until the
// next dialog writes them.
struct TDialogResults {
  double Number = 0;
  QString Text;
};
TDialogResults& DialogResults();

// Restores (iSave false) or stores (true) a sizeable dialog's window by its name; set by the
// program (its settings store section "Form\" + name, or the presenter's form section).
using TFormPlacement = std::function<void(QWidget& iForm, bool iSave)>;
void SetFormPlacement(TFormPlacement iPlacement);
// Runs the program's placement for a dialog of another kit; nothing while none is set.
void PlaceForm(QWidget& iForm, bool iSave);

// The buttons at the bottom right that every dialog here has.
class TValueDialog : public QDialog {
  Q_OBJECT
public:
  TValueDialog(TDialogProgram iProgram, const QString& iFormName, const QString& iCaption, model::IUserPrompt& iPrompt,
               QWidget* iParent);
  QPushButton *ButtonOK, *ButtonCancel;
  // OK's handler; the dialog closes with Accepted when it accepts.
  virtual void DoOK() { accept(); }

protected:
  void done(int iResult) override;
  TDialogProgram FProgram;
  model::IUserPrompt& FPrompt;
  bool FPlaced = false;  // its window is kept under its name
};

class TEditorDoubleForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorDoubleForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadDouble(const QString& iCaption, double iDouble);
  void DoOK() override;
  QDoubleSpinBox* EditDouble;
};

class TEditorStringForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorStringForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent);
  // iEmpty: an empty answer is accepted; iPassword: every character shows as the password mark.
  void LoadString(const QString& iCaption, const QString& iString, bool iEmpty, bool iPassword = false);
  void DoOK() override;
  QLineEdit* EditString;

private:
  bool FEmpty = false;
};

class TEditorStringsForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorStringsForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent);
  // The lines of the property iName of the object (a copy of iStrings shown); read-only when
  // asked or when the property cannot be written. OK writes them to the property, or, for a
  // property that cannot be written, into ioStrings, and marks the worksheet modified.
  void LoadStrings(const model::TInspectorTarget& iTarget, const QString& iName, QStringList* ioStrings,
                   bool iReadOnly);
  void DoOK() override;
  bool ReadOnly() const { return FReadOnly; }
  QPlainTextEdit* Memo;
  QMenu* MenuEdit;
  QAction *MenuUndo = nullptr, *MenuCut, *MenuCopy, *MenuPaste, *MenuClear, *MenuSelectAll;

private:
  model::TInspectorTarget FTarget;
  QString FName;
  QStringList* FStrings = nullptr;
  bool FReadOnly = false;
  bool FWritable = false;
};

// The main windows' Worksheet Infos: the frame's Infos in the lines dialog (caption "Infos"),
// read-only unless iEditable, window-modal, freed when it closes.
void OpenWorksheetInfos(model::TFrame& iFrame, bool iEditable, TDialogProgram iProgram, model::IUserPrompt& iPrompt,
                        QWidget* iParent);

class TEditorNameForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorNameForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadName(model::TComponent* iComponent);
  void DoOK() override;
  QLineEdit* EditName;

private:
  QPointer<model::TComponent> FComponent;
};

// Why a worksheet refuses a component's name: empty when it takes it. The messages stay
// untranslated, the same in both programs and every language.
QString RenameRefusal(const model::TComponent& iComponent, const QString& iName);

class TEditorImageForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorImageForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent);
  // The picture of the component's property iProperty (PNG bytes).
  void LoadImage(model::TComponent* iImage, const QString& iProperty = "Picture");
  // Reads a picture file (any format the reader knows, within its allocation limit); false
  // with a message when it is none.
  bool LoadFile(const QString& iFile);
  void DoOK() override;
  QLabel* Image;
  QToolBar* BarImage;
  QAction* MenuLoad;
  QStatusBar* StatusBar;
  QLabel* LabelSize;  // the picture's size in pixels, and how much smaller it is shown
  QImage Picture;

protected:
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void ShowPicture();
  QPointer<model::TComponent> FImage;
  QString FProperty;
};

// The text dialog captioned iCaption showing ioText, modal: false when cancelled, else ioText
// holds the answer. A blank answer is refused while the dialog stays open.
bool AskString(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent, const QString& iCaption,
               QString& ioText);
// The value dialog that is a component's editor window ("TEditorImageForm" for a picture), shown
// modally; false when iEditor names none of them.
bool OpenValueEditor(TDialogProgram iProgram, const QString& iEditor, model::TComponent& iComponent,
                     model::IUserPrompt& iPrompt, QWidget* iParent);

// The colour dialog of a colour property ("EditorColorForm", caption "Color"), modal, starting
// at iStart: its colour text "EditColorText", its buttons "ButtonOK" and "ButtonCancel". An
// invalid colour when cancelled.
QColor PickColor(const QColor& iStart, QWidget* iParent);

class TEditorPatternForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorPatternForm(TDialogProgram iProgram, model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadPattern(const model::TInspectorTarget& iTarget, const QString& iName);
  // A click on a picture (a pattern's name, "ptNone" for the "None" button): the property takes
  // it, the worksheet is marked modified and the dialog closes.
  void Pick(const QString& iPattern);
  QPushButton* ButtonNone;
  std::vector<QLabel*> Images;  // in the two rows, left to right

protected:
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  model::TInspectorTarget FTarget;
  QString FName;
};

class TEditorSetForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorSetForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // One check row per member of the set property iName, checked when iOld (its members joined
  // by ",", blanks allowed) names it.
  void LoadSet(const model::TInspectorTarget& iTarget, const QString& iName, const QString& iOld);
  void DoOK() override;
  QListWidget* ListSet;

private:
  model::TInspectorTarget FTarget;
  QString FName;
};

class TEditorComboEditForm : public TValueDialog {
  Q_OBJECT
public:
  TEditorComboEditForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // The property's text and the suggestions of its row.
  void LoadCombo(const model::TInspectorTarget& iTarget, const QString& iName, const QStringList& iSuggestions);
  void DoOK() override;
  QLineEdit* EditText;
  QListWidget* ListSuggestions;

private:
  model::TInspectorTarget FTarget;
  QString FName;
};

}  // namespace zelq::inspector
