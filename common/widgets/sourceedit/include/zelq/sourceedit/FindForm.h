#pragma once
// The one non-modal "Find and Replace" window of the source editors: bound to an editor, it
// finds forward from the caret (whole words, case) and replaces the selection or every
// occurrence, each replacement one undo step. A second call brings the open window forward,
// whichever editor it is bound to. It keeps its place and its texts under
// "Form\EditorScriptFindForm" and is translucent while another window is active. User-interface
// thread only.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zelq::sourceedit {

class TSourceEdit;

class TEditorScriptFindForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorScriptFindForm(QWidget* iParent = nullptr);
  ~TEditorScriptFindForm() override;
  // The open window, null when none is.
  static TEditorScriptFindForm* FindForm();
  // Brings the open window to the front, else makes one over iParent, bound to iMemo, and shows it.
  static TEditorScriptFindForm* ShowFor(TSourceEdit& iMemo, QWidget* iParent);
  // Closes the open window, if any.
  static void CloseFindForm();

  // Binds the editor; its selection becomes the text to find.
  void LoadMemo(TSourceEdit* iMemo);
  TSourceEdit* Memo() const { return FMemo; }

  void ButtonFindFirstClick();
  // False when nothing more was found.
  bool ButtonFindNextClick();
  void ButtonReplaceSelectionClick();
  void ButtonReplaceAllClick();
  void ButtonCloseClick() { close(); }

  QLineEdit *EditFind, *EditReplace;
  QCheckBox *EditMatchCase, *EditWholeWord;
  QPushButton *ButtonFindFirst, *ButtonFindNext, *ButtonReplaceSelection, *ButtonReplaceAll, *ButtonClose;

protected:
  void changeEvent(QEvent* iEvent) override;
  void closeEvent(QCloseEvent* iEvent) override;

private:
  bool FindFrom(int iLine, int iIndex);
  void Save();
  QPointer<TSourceEdit> FMemo;
  bool FSaved = false;
};

}  // namespace zelq::sourceedit
