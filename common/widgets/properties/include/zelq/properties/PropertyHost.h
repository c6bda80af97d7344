#pragma once
// What an inspector needs of its program: the prompt for messages, the designer's selection
// and the rule that marks a worksheet modified. The designer of each program implements it;
// tests pass TInspectorHost with a recording prompt. User-interface thread only.
#include <QStringList>
#include <functional>

#include "zelq/model/PropertyTarget.h"
#include "zelq/model/UserPrompt.h"

class QWidget;

namespace zelq::inspector {

class IInspectorHost {
public:
  virtual ~IInspectorHost() = default;
  virtual model::IUserPrompt& Prompt() = 0;
  // Empties the designer's selection (its handles disappear); with iInspector the inspector too.
  virtual void ClearSelection(bool iInspector) = 0;
  // After a change made through the inspector or one of its dialogs: the worksheet is marked
  // modified by the program's rule; iMain: the main inspector, whose changes move the handles.
  virtual void PropertyChanged(const model::TInspectorTarget& iTarget, bool iMain) = 0;
  // What the inspector shows for a component (a grid holder stands for its view).
  virtual model::TComponent* Inspected(model::TComponent* iComponent) { return iComponent; }
  // The default list of an object (empty: every property).
  virtual QStringList DefaultList(const model::TInspectorTarget& iTarget) = 0;
  virtual bool DesignMode() const { return true; }
};

// A host of std::function hooks: the defaults mark the target's worksheet modified, show a
// holder's view for the holder and take the class registry's lists (items: the program's list
// table).
class TInspectorHost : public IInspectorHost {
public:
  enum TProgram { hpStudio, hpPresenter };
  TInspectorHost(TProgram iProgram, model::IUserPrompt& iPrompt) : FProgram(iProgram), FPrompt(&iPrompt) {}
  std::function<void(bool)> OnClearSelection;
  std::function<void(const model::TInspectorTarget&, bool)> OnPropertyChanged;
  std::function<model::TComponent*(model::TComponent*)> OnInspected;
  std::function<bool()> OnDesignMode;
  void SetPrompt(model::IUserPrompt& iPrompt) { FPrompt = &iPrompt; }

  model::IUserPrompt& Prompt() override { return *FPrompt; }
  void ClearSelection(bool iInspector) override;
  void PropertyChanged(const model::TInspectorTarget& iTarget, bool iMain) override;
  model::TComponent* Inspected(model::TComponent* iComponent) override;
  QStringList DefaultList(const model::TInspectorTarget& iTarget) override;
  bool DesignMode() const override { return !OnDesignMode || OnDesignMode(); }

private:
  TProgram FProgram;
  model::IUserPrompt* FPrompt;
};

}  // namespace zelq::inspector
