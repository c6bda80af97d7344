#pragma once
// The click actions of buttons, images, tiles, values and charts (their Action, Parameter1 and
// Parameter2). An action names its target by Parameter1 among the components of the clicked
// control's worksheet (letters without case, the text untrimmed) and calls one operation of it
// through the target's interface (ClickTargets.h), or opens a picker, or asks the program
// (open, close, refresh, settings, print, run windows). A target that is missing, of a kind whose
// catalogue row does not name the action (AnswersAction), or without the interface is left
// alone, silently.
//
// Each program has its table of actions, one row per TButtonAction value in ordinal order.
// The program reaches the actions through its TActionHost, a child of the window whose
// worksheets it serves: the studio's and the presenter's main windows make theirs; tests make
// one with doubles. A host that does not offer an operation does nothing for it.
// User-interface thread only.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <optional>

#include "zelq/pickers/PickerCore.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TActionHost : public QObject {
  Q_OBJECT
public:
  TActionHost(widgets::TProgram iProgram, QObject* iParent) : QObject(iParent), FProgram(iProgram) {
    setObjectName("ActionHost");
  }
  widgets::TProgram Program() const { return FProgram; }
  // The phone form factor: pickers show without waiting, zoom is not offered.
  virtual bool Phone() const { return false; }
  // The server and the prompt of the pickers and of SHOW ITEM.
  virtual pickers::TPickerContext Pickers() const = 0;
  virtual QWidget* DialogParent() const { return qobject_cast<QWidget*>(parent()); }
  // Modal dialogs go through here (tests answer them), non-waiting ones through ShowLater.
  virtual int ShowModal(QDialog& iDialog) { return iDialog.exec(); }
  virtual void ShowLater(QDialog* iDialog) { iDialog->show(); }

  // The program's own commands.
  virtual bool OpenWorksheet(const QString& /*iFile*/) { return false; }
  // Every worksheet but the start worksheet; false when one stayed open.
  virtual bool CloseAllWorksheets() { return false; }
  // The focused worksheet, as the designer's Close does.
  virtual void CloseWorksheet() {}
  virtual void ExitProgram() {}
  virtual void Refresh() {}
  virtual void OpenSettingsDialog(model::TFrame& /*iFrame*/, bool /*iLoad*/) {}
  virtual void PrintWorksheet(model::TFrame& /*iFrame*/) {}
  // The studio's run windows of a server calculation and a stored script.
  virtual void RunCalculationWindow(const QString& /*iName*/) {}
  virtual void RunScriptWindow(const QString& /*iName*/) {}

private:
  widgets::TProgram FProgram;
};

// The host of the nearest window around the widget that has one.
TActionHost* ActionHostOf(const QWidget* iWidget);

// The action names of a program, in ordinal order.
QStringList ActionNames(widgets::TProgram iProgram);

// Carries out the action of a clicked control (its Action, Parameter1 and Parameter2 when the
// arguments are left out).
void RunButtonAction(TActionHost& iHost, model::TComponent& iSender, const QString& iAction, const QString& iParameter1,
                     const QString& iParameter2);
void RunButtonAction(TActionHost& iHost, model::TComponent& iSender);

// The text baFilter gives the filter for a parameter: trimmed; without "=" the caption part by
// the filter's kind (attributes and tree filters "=", field filters nothing, items filters "="
// and the item's Caption1 when SHOW ITEM answers exactly one record, silently). The filter asks:
// none when it asked again meanwhile or is gone (the reply dropped).
std::optional<QString> FilterEntryText(const pickers::TPickerContext& iContext, model::TComponent& iFilter,
                                       const QString& iParameter);
// The names of a baClear parameter: ";" as ",", the bracket-aware comma list, each trimmed, none
// blank.
QStringList ClearNames(const QString& iParameter);

}  // namespace zelq::components
