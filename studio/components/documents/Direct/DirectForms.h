#pragma once
// The cell windows of the documents: what opens when a table view, tree or vertical table hands
// its focused record to a format text, a flow chart or a spreadsheet of its worksheet (dropped
// on one, or its "Insert In ..." menu item). Each window offers the record's value fields and
// the worksheet's documents of its kind, and its OK changes the chosen document as one edit of
// the worksheet (one undo step, the worksheet marked modified): a document field bound to the
// cell (and optionally placed at the caret), a bound box, or an XVALUEFORMAT formula in the
// spreadsheet's focused cell. The last field and document chosen are remembered under
// "Form\<dialog>", section "Edit". Nothing is sent to the server. User-interface thread only.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "zelq/model/Component.h"
#include "zelq/model/Direct.h"

namespace zelq::studio {

// What a spreadsheet offers the cell window: a formula written into the focused cell of its
// active sheet (the cell made when it does not exist yet). The spreadsheet component
// implements it; found with qobject_cast.
class ISheetCellWriter {
public:
  virtual ~ISheetCellWriter() = default;
  virtual void WriteFocusedCell(const QString& iFormula) = 0;
};

// The formula the spreadsheet window writes: "=", the function's name XVALUEFORMAT and quoted
// arguments separated by ";": the view's name, the field, then each filter line's
// name and value (a tree's value only).
QString DirectSheetFormula(const QString& iObject, const QString& iField, const QStringList& iFilters, bool iTree);

// What the three windows share: the field and target boxes, OK and Cancel, the settings.
class TEditorDirectForm : public QDialog {
  Q_OBJECT
public:
  QComboBox* EditField;
  QComboBox* EditTarget;  // EditRichEdit, EditFlowChart or EditSpreadSheet
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

protected:
  // iTargetKey: the settings key of the target and the target box's name after "Edit".
  TEditorDirectForm(const QString& iName, const QString& iCaption, const QString& iTargetKey,
                    const QString& iTargetClass, QWidget* iParent);
  // The field and target boxes from the lists and the worksheet of iObject.
  void LoadCommon(const QString& iSender, model::TComponent* iObject, const QStringList& iFilters,
                  const QStringList& iFields);
  // The chosen target when it is a component of the class on the view's worksheet.
  model::TComponent* Target() const;
  virtual bool Apply() = 0;
  void done(int iResult) override;
  void addRow(const QString& iLabel, QWidget* iWidget);
  QPointer<model::TComponent> FObject;
  QStringList FFields, FFilters;
  QString FEditField, FEditTarget;

private:
  void SaveSettings() const;
  QString FTargetKey, FTargetClass;
  QFormLayout* FForm;
};

class TEditorRichEditDirectForm : public TEditorDirectForm {
  Q_OBJECT
public:
  explicit TEditorRichEditDirectForm(QWidget* iParent = nullptr);
  void LoadDirect(const QString& iSender, model::TComponent* iObject, const QStringList& iFilters,
                  const QStringList& iFields, const QString& iName);
  QLineEdit* EditName;
  QComboBox* EditRichEdit;
  QCheckBox* EditInsert;

protected:
  bool Apply() override;
};

class TEditorFlowChartDirectForm : public TEditorDirectForm {
  Q_OBJECT
public:
  explicit TEditorFlowChartDirectForm(QWidget* iParent = nullptr);
  void LoadDirect(const QString& iSender, int iX, int iY, model::TComponent* iObject, const QString& iCaption,
                  const QStringList& iFields, const QStringList& iFilters);
  QLineEdit* EditCaption;
  QComboBox* EditFlowChart;

protected:
  bool Apply() override;

private:
  int FX = -1, FY = -1;
};

class TEditorSpreadSheetDirectForm : public TEditorDirectForm {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetDirectForm(QWidget* iParent = nullptr);
  void LoadDirect(const QString& iSender, model::TComponent* iObject, const QStringList& iFilters,
                  const QStringList& iFields);
  QComboBox* EditSpreadSheet;

protected:
  bool Apply() override;
};

// The window of the target kind, loaded and shown modally; installed as the data views' hook by
// InstallDirectWindows. iShow stands in for exec (the tests drive the window before it returns).
void ShowDirectWindow(const model::TDirectWindow& iWindow, const std::function<void(QDialog&)>& iShow = {});
void InstallDirectWindows();

}  // namespace zelq::studio

Q_DECLARE_INTERFACE(zelq::studio::ISheetCellWriter, "zelq.studio.ISheetCellWriter")
